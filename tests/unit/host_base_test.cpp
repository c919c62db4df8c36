// What every host delivers through the shared base: keys through the gate,
// ticks from the grid at each wake-up, the wake-ups it asks its toolkit for,
// and the hold of both kinds of message box on events.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host_base.h"
#include "host/virtual_keys.h"
#include "tests/shared/own_scene.h"

namespace snoutsum {
namespace {

using std::chrono::milliseconds;

struct Sink : EventSink {
    std::vector<std::string> events;
    std::function<void()> onTimer1;
    void Form_Load() override {}
    void Form_KeyDown(std::int16_t& KeyCode, int Shift) override
    {
        events.push_back("key " + std::to_string(KeyCode) + " shift " + std::to_string(Shift));
    }
    void Timer1_Timer() override
    {
        events.push_back("Timer1");
        if (onTimer1)
            onTimer1();
    }
    void Timer2_Timer() override { events.push_back("Timer2"); }
};

// The toolkit's part reduced to records: the wake-ups asked for, the boxes
// shown, and a box that either runs its own loop (whileOpen) or stays open.
class ToolkitHost : private test::OwnScene, public HostBase {
public:
    using HostBase::gate;
    using HostBase::messageDismissed;
    using HostBase::MessageEnd;

    Duration clock{};
    std::vector<std::optional<Duration>> wakeUps;
    std::vector<std::string> boxes;
    MessageEnd ending = MessageEnd::Dismissed;
    std::function<void()> whileOpen;

    ToolkitHost() : HostBase(ownScene) {}

    void setTileText(int, const std::string&) override {}
    void setTileColour(int, TileColour) override {}
    void setScoreText(const std::string&) override {}
    void moveSprite(int, int) override {}
    void setTitleVisible(bool) override {}
    void drawTitle() override {}

private:
    void scheduleWake(std::optional<Duration> due) override { wakeUps.push_back(due); }
    void sceneChanged() override {}
    MessageEnd openMessage(const std::string& prompt, const std::string& title) override
    {
        boxes.push_back(title + ": " + prompt);
        if (whileOpen)
            whileOpen();
        return ending;
    }
    Duration now() const override { return clock; }
};

struct Rig {
    Sink sink;
    ToolkitHost host;
    Rig() { host.bind(sink); }
};

TEST(HostBase, HandsKeysWithTheirShiftMaskThroughTheGate)
{
    Rig r;
    EXPECT_TRUE(r.host.keyPressed(90, key::shiftMask(true, false, true)));
    r.host.setKeyGate(false);
    EXPECT_FALSE(r.host.keyPressed(37, 0));
    EXPECT_EQ(r.sink.events, std::vector<std::string>{"key 90 shift 5"});
}

TEST(HostBase, AsksForAWakeUpAtEachDueTickAndNoneWhileBothTimersStop)
{
    Rig r;
    r.host.clock = milliseconds(1000);
    r.host.setTimerInterval(TimerId::Timer1, 1);
    ASSERT_EQ(r.host.wakeUps.size(), 1u);
    EXPECT_EQ(r.host.wakeUps.back(), milliseconds(1016));

    // Woken late, between grid points: both ticks due are delivered, and the
    // next wake-up is on the grid, not 16 ms after the late one.
    r.host.clock = milliseconds(1037);
    EXPECT_EQ(r.host.wake(), 2);
    EXPECT_EQ(r.host.wakeUps.back(), milliseconds(1048));
    // Woken early: nothing, and the same wake-up again.
    r.host.clock = milliseconds(1040);
    EXPECT_EQ(r.host.wake(), 0);
    EXPECT_EQ(r.host.wakeUps.back(), milliseconds(1048));

    r.host.setTimerInterval(TimerId::Timer1, 0);
    EXPECT_EQ(r.host.wakeUps.back(), std::nullopt);
    EXPECT_EQ(r.sink.events, (std::vector<std::string>{"Timer1", "Timer1"}));
}

// Qt's exec() and MessageBoxW run a loop of their own until dismissed:
// whatever comes in that loop is dropped, and events flow once it returns.
TEST(HostBase, ABoxWithItsOwnLoopDropsWhatComesWhileItIsOpen)
{
    Rig r;
    r.host.setTimerInterval(TimerId::Timer1, 1);
    r.host.whileOpen = [&] {
        EXPECT_FALSE(r.host.keyPressed(13, 0));
        r.host.clock += milliseconds(100);
        EXPECT_EQ(r.host.wake(), 0);
    };
    r.sink.onTimer1 = [&] {
        r.sink.onTimer1 = nullptr;
        r.host.showMessage("SCORE 0", "GAME OVER");
    };
    r.host.clock = milliseconds(16);
    EXPECT_EQ(r.host.wake(), 1);
    EXPECT_EQ(r.host.boxes, std::vector<std::string>{"GAME OVER: SCORE 0"});
    EXPECT_FALSE(r.host.gate().messageOpen());
    EXPECT_TRUE(r.host.keyPressed(32, 0));
    EXPECT_EQ(r.sink.events, (std::vector<std::string>{"Timer1", "key 32 shift 0"}));
}

// A box that stays open after the handler has gone on (a page's dialog):
// nothing reaches the game until the host says it was dismissed.
TEST(HostBase, ABoxThatStaysOpenHoldsEverythingUntilDismissed)
{
    Rig r;
    r.host.ending = ToolkitHost::MessageEnd::Later;
    r.host.setTimerInterval(TimerId::Timer1, 1);
    r.host.showMessage("SCORE 3", "GAME OVER");
    EXPECT_TRUE(r.host.gate().messageOpen());
    r.host.clock = milliseconds(200);
    EXPECT_EQ(r.host.wake(), 0);
    EXPECT_FALSE(r.host.keyPressed(13, 0));
    r.host.messageDismissed();
    EXPECT_TRUE(r.host.keyPressed(32, 0));
    r.host.clock = milliseconds(216);
    EXPECT_EQ(r.host.wake(), 1);
    EXPECT_EQ(r.sink.events, (std::vector<std::string>{"key 32 shift 0", "Timer1"}));
}

} // namespace
} // namespace snoutsum
