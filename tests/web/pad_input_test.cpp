// A gamepad played as a keyboard: which keys its buttons and stick give, and
// when, as readings come in frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/virtual_keys.h"
#include "host/web/pad_input.h"

namespace snoutsum::web {
namespace {

using Keys = std::vector<std::int16_t>;

constexpr std::uint32_t kUp = pad::bit(pad::Up);
constexpr std::uint32_t kLeft = pad::bit(pad::Left);
constexpr std::uint32_t kBottom = pad::bit(pad::Bottom);
constexpr std::uint32_t kStart = pad::bit(pad::Start);

PadInput::Duration at(double milliseconds)
{
    return std::chrono::duration_cast<PadInput::Duration>(std::chrono::duration<double, std::milli>(milliseconds));
}

// One reading of a pad and what it must bring.
struct Step {
    double ms;
    std::uint32_t buttons = 0;
    double x = 0, y = 0;
    Keys keys = {};
    bool dismiss = false;
    // ignoreHeld() just before this reading, as a message opening does.
    bool ignoreHeldFirst = false;
};

struct Script {
    const char* name;
    std::vector<Step> steps;
};

void play(const Script& script)
{
    PadInput input;
    for (const Step& s : script.steps) {
        if (s.ignoreHeldFirst)
            input.ignoreHeld();
        const PadPresses got = input.read({s.buttons, s.x, s.y}, at(s.ms));
        EXPECT_EQ(got.keys, s.keys) << script.name << ", at " << s.ms << " ms";
        EXPECT_EQ(got.dismiss, s.dismiss) << script.name << ", at " << s.ms << " ms";
    }
}

TEST(PadButtons, EachButtonGivesItsKeyOnceAsItGoesDown)
{
    const struct {
        int button;
        std::int16_t key;
        bool dismiss;
    } cases[] = {
        {pad::Up, key::Up, false},
        {pad::Down, key::Down, false},
        {pad::Left, key::Left, false},
        {pad::Right, key::Right, false},
        {pad::Bottom, key::Z, true},
        // Buttons the game has no use for: a key no rule reacts to, which
        // still starts play on the title.
        {pad::Start, key::Unlisted, true},
        {1, key::Unlisted, false},
        {3, key::Unlisted, false},
        {8, key::Unlisted, false},
        {16, key::Unlisted, false},
        {31, key::Unlisted, false},
    };
    for (const auto& c : cases)
        play({("button " + std::to_string(c.button)).c_str(),
              {{0},
               {10, pad::bit(c.button), 0, 0, {c.key}, c.dismiss},
               {20, pad::bit(c.button)},
               {30},
               {40, pad::bit(c.button), 0, 0, {c.key}, c.dismiss}}});
}

TEST(PadRepeat, HeldArrowsRepeatAsAKeyboardDoesAndNothingElseRepeats)
{
    const double delay = 500, interval = 1000.0 / 30;
    const Script scripts[] = {
        {"a tap", {{0, kLeft, 0, 0, {key::Left}}, {100, kLeft}, {150}, {delay + 100}, {2000}}},
        {"held: the delay, then the rate",
         {{0, kLeft, 0, 0, {key::Left}},
          {delay - 1, kLeft},
          {delay, kLeft, 0, 0, {key::Left}},
          {delay + interval - 1, kLeft},
          {delay + interval, kLeft, 0, 0, {key::Left}},
          {delay + 2 * interval, kLeft, 0, 0, {key::Left}},
          {delay + 2 * interval + 10, kLeft}}},
        {"let go, the repeat ends; pressed again, it starts afresh",
         {{0, kLeft, 0, 0, {key::Left}},
          {delay, kLeft, 0, 0, {key::Left}},
          {delay + 10},
          {delay + 200},
          {1000, kLeft, 0, 0, {key::Left}},
          {1000 + delay - 1, kLeft},
          {1000 + delay, kLeft, 0, 0, {key::Left}}}},
        {"after a stall one repeat, then the rate from there",
         {{0, kLeft, 0, 0, {key::Left}},
          {3000, kLeft, 0, 0, {key::Left}},
          {3000 + interval - 1, kLeft},
          {3000 + interval, kLeft, 0, 0, {key::Left}}}},
        {"a newer arrow takes the repeat over; the older does not come back",
         {{0, kLeft, 0, 0, {key::Left}},
          {300, kLeft | kUp, 0, 0, {key::Up}},
          {delay, kLeft | kUp},
          {300 + delay, kLeft | kUp, 0, 0, {key::Up}},
          {900, kLeft},
          {2000, kLeft}}},
        {"Z does not repeat, and ends the held arrow's repeat",
         {{0, kLeft, 0, 0, {key::Left}}, {200, kLeft | kBottom, 0, 0, {key::Z}, true}, {2000, kLeft | kBottom}}},
        {"two buttons in one reading: both, in the order of their numbers, the arrow repeating",
         {{0, kLeft | kBottom, 0, 0, {key::Z, key::Left}, true}, {delay, kLeft | kBottom, 0, 0, {key::Left}}}},
        {"the stick repeats as the d-pad does",
         {{0, 0, -1, 0, {key::Left}},
          {delay, 0, -1, 0, {key::Left}},
          {delay + interval, 0, -0.8, 0, {key::Left}},
          {delay + interval + 1},
          {2000}}},
        {"the stick turned ends the old way's repeat and starts the new one's",
         {{0, 0, -1, 0, {key::Left}},
          {300, 0, -0.2, -1, {key::Up}},
          {delay, 0, -0.2, -1},
          {300 + delay, 0, 0, -1, {key::Up}}}},
        {"the d-pad and the stick at once: both, the stick's repeating",
         {{0, kLeft, 0, 1, {key::Left, key::Down}}, {delay, kLeft, 0, 1, {key::Down}}}},
    };
    for (const Script& s : scripts)
        play(s);
}

TEST(PadStick, PushedPastHalfwayItPressesAndOnlyBackNearTheCentreItLetsGo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Script scripts[] = {
        {"the press and release lines",
         {{0, 0, 0.49, 0},
          {10, 0, 0.5, 0, {key::Right}},
          {20, 0, 0.31, 0},
          {30, 0, 0.45, 0}, // still held: no second press on the way back out
          {40, 0, 0.29, 0},
          {50, 0, 0.45, 0}, // let go: not yet pushed again
          {60, 0, 0.6, 0, {key::Right}}}},
        {"each way along each axis",
         {{0, 0, -0.7, 0, {key::Left}},
          {10},
          {20, 0, 0, -0.7, {key::Up}},
          {30},
          {40, 0, 0, 0.7, {key::Down}},
          {50},
          {60, 0, 0.7, 0, {key::Right}}}},
        {"pushed along both axes: the further one",
         {{0, 0, -0.6, 0.7, {key::Down}},
          {10},
          {20, 0, -0.7, 0.6, {key::Left}},
          {30},
          {40, 0, 0.8, -0.8, {key::Up}}}},
        {"rolled round a corner it turns once, and not back at the diagonal",
         {{0, 0, 1, 0, {key::Right}},
          {10, 0, 0.7, 0.7},
          {20, 0, 0.35, 0.94},
          {30, 0, 0.25, 0.97, {key::Down}},
          {40, 0, 0.7, 0.7},
          {50, 0, 0.94, 0.35},
          {60, 0, 0.97, 0.25, {key::Right}}}},
        {"a stick with no reading is not pushed", {{0, 0, nan, nan}, {10, 0, nan, 0.9, {key::Down}}}},
    };
    for (const Script& s : scripts)
        play(s);
}

TEST(PadMessage, OnlyANewPressOfTheBottomButtonOrStartDismisses)
{
    const Script scripts[] = {
        {"held, it dismisses once",
         {{0, kBottom, 0, 0, {key::Z}, true}, {10, kBottom, 0, 0, {}}, {2000, kBottom, 0, 0, {}}}},
        {"Start pressed while the bottom button is held",
         {{0, kBottom, 0, 0, {key::Z}, true}, {10, kBottom | kStart, 0, 0, {key::Unlisted}, true}}},
        {"held as the message opens: only a new press dismisses",
         {{0, kBottom, 0, 0, {key::Z}, true},
          {10, kBottom, 0, 0, {}, false, true},
          {20},
          {30, kBottom, 0, 0, {key::Z}, true}}},
        {"an arrow held as the message opens and closes neither repeats nor presses again",
         {{0, kLeft, 0, 0, {key::Left}},
          {100, kLeft, 0, 0, {}, false, true},
          {2000, kLeft},
          {2100},
          {2200, kLeft, 0, 0, {key::Left}}}},
        {"and so with the stick",
         {{0, 0, 0, 1, {key::Down}},
          {100, 0, 0, 1, {}, false, true},
          {2000, 0, 0, 1},
          {2100},
          {2200, 0, 0, 1, {key::Down}}}},
    };
    for (const Script& s : scripts)
        play(s);
}

TEST(PadReading, SeveralPadsPlayAsOne)
{
    const struct {
        const char* name;
        PadReading a, b, sum;
    } cases[] = {
        {"buttons held on either", {kLeft, 0, 0}, {kBottom, 0, 0}, {kLeft | kBottom, 0, 0}},
        {"the stick pushed further", {0, 0.2, 0.3}, {0, -0.9, 0}, {0, -0.9, 0}},
        {"along either axis", {0, 0.6, 0}, {0, 0.1, -0.7}, {0, 0.1, -0.7}},
        {"a pad at rest leaves the other's stick", {0, -0.5, 0.5}, {0, 0, 0}, {0, -0.5, 0.5}},
    };
    for (const auto& c : cases) {
        for (const bool swapped : {false, true}) {
            PadReading sum = swapped ? c.b : c.a;
            sum.add(swapped ? c.a : c.b);
            EXPECT_EQ(sum.buttons, c.sum.buttons) << c.name;
            EXPECT_EQ(sum.stickX, c.sum.stickX) << c.name;
            EXPECT_EQ(sum.stickY, c.sum.stickY) << c.name;
        }
    }
}

} // namespace
} // namespace snoutsum::web
