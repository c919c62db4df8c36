// The two timers on one grid, with a clock the test sets: every tick falls
// due on the 16 ms grid however late the host wakes, a timer started by a
// tick's handler counts on from that tick, and the game-over box eats ticks.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/ticker.h"
#include "host/virtual_keys.h"

namespace snoutsum {
namespace {

using std::chrono::milliseconds;

// Counts ticks; a handler for the n-th tick of either timer, and one for a
// key, may be set.
struct Sink : EventSink {
    int timer1 = 0, timer2 = 0;
    std::function<void(int)> onTimer1, onTimer2;
    std::function<void()> onKey;
    void Form_Load() override {}
    void Form_KeyDown(std::int16_t&, int) override
    {
        if (onKey)
            onKey();
    }
    void Timer1_Timer() override
    {
        ++timer1;
        if (onTimer1)
            onTimer1(timer1);
    }
    void Timer2_Timer() override
    {
        ++timer2;
        if (onTimer2)
            onTimer2(timer2);
    }
};

struct Rig {
    Sink sink;
    EventGate gate;
    Ticker ticker{gate};
    Rig() { gate.bind(sink); }
};

TEST(Ticker, DeliversEveryTickOfTheGridHoweverLateTheWakeUps)
{
    Rig r;
    r.ticker.setInterval(TimerId::Timer1, 1, milliseconds(1000));
    // Wake-ups at odd moments: 7, 40, 41, 95, 160 ms after the start.
    for (const int at : {7, 40, 41, 95, 160})
        r.ticker.deliverDue(milliseconds(1000 + at));
    EXPECT_EQ(r.sink.timer1, 160 / 16);
    EXPECT_EQ(r.ticker.nextDue(), milliseconds(1000 + 176));
}

// The slide's last tick starts the climb: the climb's first tick is due one
// period after the slide tick was due, not after the late wake-up that
// delivered it, and is delivered in the same wake-up if it is due by then.
TEST(Ticker, ATimerStartedByATickCountsOnFromThatTicksDueTime)
{
    Rig r;
    r.sink.onTimer2 = [&](int n) {
        if (n == 3) {
            r.ticker.setInterval(TimerId::Timer1, 1, milliseconds(-1)); // the clock must not be used
            r.ticker.setInterval(TimerId::Timer2, 0, milliseconds(-1));
        }
    };
    r.ticker.setInterval(TimerId::Timer2, 1, milliseconds(0));
    r.ticker.deliverDue(milliseconds(60)); // slide ticks at 16, 32, 48
    EXPECT_EQ(r.sink.timer2, 3);
    EXPECT_EQ(r.sink.timer1, 0);
    EXPECT_EQ(r.ticker.nextDue(), milliseconds(64));
    r.ticker.deliverDue(milliseconds(100)); // climb ticks at 64, 80, 96
    EXPECT_EQ(r.sink.timer1, 3);
    EXPECT_EQ(r.sink.timer2, 3);
}

// The climb ends in its own tick; the next slide is started by a key seconds
// later, outside any tick. Its first tick is due one period after the key,
// not after the climb's last tick: counting on from that old time would owe
// the slide a burst of catch-up ticks the moment the key is handled.
TEST(Ticker, ATimerStartedByAKeyAfterTheTicksStoppedCountsOnFromTheKey)
{
    Rig r;
    Ticker::Duration now = milliseconds(0);
    r.sink.onTimer1 = [&](int n) {
        if (n == 2)
            r.ticker.setInterval(TimerId::Timer1, 0, now);
    };
    r.sink.onKey = [&] { r.ticker.setInterval(TimerId::Timer2, 1, now); };
    r.ticker.setInterval(TimerId::Timer1, 1, now);
    now = milliseconds(40);
    EXPECT_EQ(r.ticker.deliverDue(now), 2); // climb ticks at 16, 32; the second stops it
    EXPECT_FALSE(r.ticker.nextDue().has_value());

    now = milliseconds(5000);
    ASSERT_TRUE(r.gate.deliverKey(key::Left, 0));
    EXPECT_EQ(r.ticker.nextDue(), milliseconds(5016));
    EXPECT_EQ(r.ticker.deliverDue(milliseconds(5010)), 0) << "slide ticks owed before one period passed";
    EXPECT_EQ(r.sink.timer2, 0);
    EXPECT_EQ(r.ticker.deliverDue(milliseconds(5016)), 1);
    EXPECT_EQ(r.sink.timer2, 1);
}

TEST(Ticker, SettingARunningTimerAgainKeepsItsGrid)
{
    Rig r;
    r.ticker.setInterval(TimerId::Timer1, 1, milliseconds(0));
    r.ticker.setInterval(TimerId::Timer1, 1, milliseconds(10));
    EXPECT_EQ(r.ticker.nextDue(), milliseconds(16));
}

TEST(Ticker, TicksDueWhileTheMessageIsOpenAreDroppedNotOwed)
{
    Rig r;
    r.ticker.setInterval(TimerId::Timer1, 1, milliseconds(0));
    r.gate.setMessageOpen(true);
    r.ticker.deliverDue(milliseconds(100));
    r.gate.setMessageOpen(false);
    EXPECT_EQ(r.sink.timer1, 0);
    r.ticker.deliverDue(milliseconds(110));
    EXPECT_EQ(r.sink.timer1, 0) << "ticks held during the message came afterwards";
    r.ticker.deliverDue(milliseconds(112));
    EXPECT_EQ(r.sink.timer1, 1);
}

TEST(Ticker, TheWaitInWholeMillisecondsRoundsUpAndNeverGoesBelowZero)
{
    EXPECT_EQ(wholeMillisecondsUntil(milliseconds(16), milliseconds(0)), milliseconds(16));
    EXPECT_EQ(wholeMillisecondsUntil(milliseconds(16), std::chrono::microseconds(10'500)), milliseconds(6));
    EXPECT_EQ(wholeMillisecondsUntil(milliseconds(16), std::chrono::microseconds(15'999)), milliseconds(1))
        << "a wake-up a microsecond early";
    EXPECT_EQ(wholeMillisecondsUntil(milliseconds(16), milliseconds(16)), milliseconds(0));
    EXPECT_EQ(wholeMillisecondsUntil(milliseconds(16), milliseconds(40)), milliseconds(0))
        << "a tick already overdue";
}

TEST(Ticker, StoppedTimersOweNothingAndWakeNothing)
{
    Rig r;
    EXPECT_FALSE(r.ticker.nextDue().has_value());
    r.ticker.setInterval(TimerId::Timer2, 1, milliseconds(0));
    EXPECT_TRUE(r.gate.timerRunning(TimerId::Timer2));
    r.ticker.setInterval(TimerId::Timer2, 0, milliseconds(5));
    EXPECT_FALSE(r.gate.timerRunning(TimerId::Timer2));
    EXPECT_FALSE(r.ticker.nextDue().has_value());
    r.ticker.deliverDue(milliseconds(1000));
    EXPECT_EQ(r.sink.timer2, 0);
}

} // namespace
} // namespace snoutsum
