// The delivery rules every host shares: which raw keys and ticks reach the
// game, in every state of the key gate, the timers and the modal message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/event_gate.h"

namespace snoutsum {
namespace {

// Records what reaches it; a key handler that writes to KeyCode, as the
// start key does, must not disturb the host's copy.
class RecordingSink : public EventSink {
public:
    std::vector<std::string> events;

    void Form_Load() override { events.push_back("load"); }
    void Form_KeyDown(std::int16_t& KeyCode, int Shift) override
    {
        events.push_back("key " + std::to_string(KeyCode) + " shift " + std::to_string(Shift));
        KeyCode = 0;
    }
    void Timer1_Timer() override { events.push_back("Timer1"); }
    void Timer2_Timer() override { events.push_back("Timer2"); }
};

struct GateState {
    const char* name;
    bool keyGate;
    bool timer1;
    bool timer2;
    bool message;
};

struct DeliveryCase {
    GateState state;
    bool key, tick1, tick2; // what gets through
};

class Delivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(Delivery, LetsThroughOnlyWhatTheGateTheTimersAndTheMessageAllow)
{
    const auto& [state, key, tick1, tick2] = GetParam();
    RecordingSink sink;
    EventGate gate;
    gate.bind(sink);
    gate.setKeyGate(state.keyGate);
    gate.setTimerRunning(TimerId::Timer1, state.timer1);
    gate.setTimerRunning(TimerId::Timer2, state.timer2);
    gate.setMessageOpen(state.message);

    EXPECT_EQ(gate.deliverKey(90, 1), key);
    EXPECT_EQ(gate.deliverTick(TimerId::Timer1), tick1);
    EXPECT_EQ(gate.deliverTick(TimerId::Timer2), tick2);

    std::vector<std::string> expected;
    if (key)
        expected.push_back("key 90 shift 1");
    if (tick1)
        expected.push_back("Timer1");
    if (tick2)
        expected.push_back("Timer2");
    EXPECT_EQ(sink.events, expected);
}

INSTANTIATE_TEST_SUITE_P(EventGate, Delivery,
                         ::testing::Values(
                             // The title phase: keys only.
                             DeliveryCase{{"TitlePhase", true, false, false, false}, true, false, false},
                             // Climbing: keys and climb ticks.
                             DeliveryCase{{"Climbing", true, true, false, false}, true, true, false},
                             // Sliding: the gate is shut, only slide ticks.
                             DeliveryCase{{"Sliding", false, false, true, false}, false, false, true},
                             // The game-over message: Timer1 still runs, yet neither its ticks nor
                             // keys get through, even were the gate open.
                             DeliveryCase{{"MessageOpen", false, true, false, true}, false, false, false},
                             DeliveryCase{{"MessageOpenGateOpen", true, true, true, true}, false, false, false},
                             // A stopped timer's late tick (a timer message already queued) is dropped.
                             DeliveryCase{{"BothTimersStopped", true, false, false, false}, true, false, false}),
                         [](const ::testing::TestParamInfo<DeliveryCase>& info) { return info.param.state.name; });

TEST(EventGate, StartsWithTheKeyGateOpenBothTimersStoppedAndNoMessage)
{
    const EventGate gate;
    EXPECT_TRUE(gate.keyGateOpen());
    EXPECT_FALSE(gate.timerRunning(TimerId::Timer1));
    EXPECT_FALSE(gate.timerRunning(TimerId::Timer2));
    EXPECT_FALSE(gate.messageOpen());
}

TEST(EventGate, DeliversNothingBeforeASinkIsBound)
{
    EventGate gate;
    gate.setTimerRunning(TimerId::Timer1, true);
    EXPECT_FALSE(gate.deliverKey(37, 0));
    EXPECT_FALSE(gate.deliverTick(TimerId::Timer1));
}

// While the message is open, ticks and keys are dropped, not held for after
// it closes: a message box that pumps timer messages, and one that is
// dismissed long after it was shown, both lose what came meanwhile.
TEST(EventGate, TicksAndKeysDuringAMessageAreDroppedNotDelayed)
{
    RecordingSink sink;
    EventGate gate;
    gate.bind(sink);
    gate.setTimerRunning(TimerId::Timer1, true);
    gate.setMessageOpen(true);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(gate.deliverTick(TimerId::Timer1));
    EXPECT_FALSE(gate.deliverKey(13, 0));
    gate.setMessageOpen(false);
    EXPECT_TRUE(sink.events.empty());
    EXPECT_TRUE(gate.deliverTick(TimerId::Timer1));
    EXPECT_TRUE(gate.deliverKey(32, 0));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"Timer1", "key 32 shift 0"}));
}

// A handler that shuts the gate or stops its timer is obeyed from the next
// event on: the gate reads its state afresh for every event.
TEST(EventGate, AHandlerThatShutsTheGateKeepsTheNextKeyOut)
{
    class ShuttingSink : public RecordingSink {
    public:
        EventGate* gate = nullptr;
        void Form_KeyDown(std::int16_t& KeyCode, int Shift) override
        {
            RecordingSink::Form_KeyDown(KeyCode, Shift);
            gate->setKeyGate(false);
        }
        void Timer2_Timer() override
        {
            RecordingSink::Timer2_Timer();
            gate->setTimerRunning(TimerId::Timer2, false);
        }
    } sink;
    EventGate gate;
    sink.gate = &gate;
    gate.bind(sink);
    gate.setTimerRunning(TimerId::Timer2, true);
    EXPECT_TRUE(gate.deliverKey(90, 0));
    EXPECT_FALSE(gate.deliverKey(90, 0));
    EXPECT_TRUE(gate.deliverTick(TimerId::Timer2));
    EXPECT_FALSE(gate.deliverTick(TimerId::Timer2));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"key 90 shift 0", "Timer2"}));
}

} // namespace
} // namespace snoutsum
