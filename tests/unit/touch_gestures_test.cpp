// A finger on the game read as keys: swipes as arrows, taps as Z, and what
// is neither.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "host/touch_gestures.h"
#include "host/virtual_keys.h"

namespace snoutsum {
namespace {

enum class Kind { Down, Move, Up, Cancel };

struct Touch {
    Kind kind;
    long finger;
    double x, y, milliseconds;
};

struct StrokeCase {
    const char* what;
    std::vector<Touch> touches;
    std::vector<std::int16_t> keys; // in the order they come
};

std::ostream& operator<<(std::ostream& out, const StrokeCase& c) { return out << c.what; }

std::vector<std::int16_t> play(const std::vector<Touch>& touches, TouchGestures& gestures)
{
    std::vector<std::int16_t> keys;
    for (const Touch& t : touches) {
        std::optional<std::int16_t> key;
        switch (t.kind) {
        case Kind::Down: gestures.down(t.finger, t.x, t.y, t.milliseconds); break;
        case Kind::Move: key = gestures.moved(t.finger, t.x, t.y, t.milliseconds); break;
        case Kind::Up: key = gestures.up(t.finger, t.x, t.y, t.milliseconds); break;
        case Kind::Cancel: gestures.cancel(t.finger); break;
        }
        if (key)
            keys.push_back(*key);
    }
    return keys;
}

class Strokes : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(Strokes, ReadAsTheKeysAPlayerMeans)
{
    TouchGestures gestures;
    EXPECT_EQ(play(GetParam().touches, gestures), GetParam().keys);
}

constexpr Kind D = Kind::Down, M = Kind::Move, U = Kind::Up, C = Kind::Cancel;

INSTANTIATE_TEST_SUITE_P(
    OneFinger, Strokes,
    ::testing::Values(
        // The four directions, by the longer axis, as soon as the finger has
        // gone 20 pixels along it.
        StrokeCase{"right",
                   {{D, 1, 100, 100, 0}, {M, 1, 119, 100, 30}, {M, 1, 120, 104, 40}, {U, 1, 150, 110, 80}},
                   {key::Right}},
        StrokeCase{"left", {{D, 1, 100, 100, 0}, {M, 1, 70, 85, 40}, {U, 1, 60, 80, 80}}, {key::Left}},
        StrokeCase{"up", {{D, 1, 100, 100, 0}, {M, 1, 110, 70, 40}, {U, 1, 112, 40, 80}}, {key::Up}},
        StrokeCase{"down", {{D, 1, 100, 100, 0}, {M, 1, 85, 125, 40}, {U, 1, 80, 160, 80}}, {key::Down}},
        // A swipe is one step however far it goes, and a turn on the way
        // adds nothing.
        StrokeCase{
            "a long swipe that turns",
            {{D, 1, 0, 0, 0}, {M, 1, 40, 0, 20}, {M, 1, 200, 0, 60}, {M, 1, 200, 200, 90}, {U, 1, 0, 200, 99}},
            {key::Right}},
        // A quick flick whose only report is the lift.
        StrokeCase{"a flick seen only as it lifts", {{D, 1, 100, 100, 0}, {U, 1, 100, 140, 50}}, {key::Down}},
        // A thumb that rests before it swipes still swipes.
        StrokeCase{
            "a slow swipe", {{D, 1, 100, 100, 0}, {M, 1, 101, 100, 900}, {M, 1, 121, 100, 1500}}, {key::Right}},
        // Taps: a wobble within 10 pixels, lifted within half a second.
        StrokeCase{"a tap", {{D, 1, 100, 100, 0}, {U, 1, 100, 100, 90}}, {key::Z}},
        StrokeCase{
            "a tap that wobbles", {{D, 1, 100, 100, 0}, {M, 1, 106, 108, 40}, {U, 1, 103, 104, 120}}, {key::Z}},
        StrokeCase{"a tap held to the limit", {{D, 1, 100, 100, 0}, {U, 1, 100, 100, 500}}, {key::Z}},
        // Neither: held too long, gone too far for a tap but not far enough
        // for a swipe, or gone out and back.
        StrokeCase{"a long press", {{D, 1, 100, 100, 0}, {U, 1, 101, 100, 501}}, {}},
        StrokeCase{
            "between a tap and a swipe", {{D, 1, 100, 100, 0}, {M, 1, 112, 109, 40}, {U, 1, 114, 110, 80}}, {}},
        StrokeCase{"out and back", {{D, 1, 100, 100, 0}, {M, 1, 115, 100, 40}, {U, 1, 100, 100, 80}}, {}},
        StrokeCase{"cancelled by the browser", {{D, 1, 100, 100, 0}, {C, 1, 0, 0, 0}, {U, 1, 100, 100, 50}}, {}}));

INSTANTIATE_TEST_SUITE_P(
    Fingers, Strokes,
    ::testing::Values(
        // A second finger while the first is down is not followed, neither
        // its tap nor its swipe, nor does its lifting end the first's touch.
        StrokeCase{"a second finger's tap",
                   {{D, 1, 100, 100, 0}, {D, 2, 300, 300, 10}, {U, 2, 300, 300, 60}, {U, 1, 100, 100, 90}},
                   {key::Z}},
        StrokeCase{"a second finger's swipe",
                   {{D, 1, 100, 100, 0},
                    {D, 2, 300, 300, 10},
                    {M, 2, 300, 200, 40},
                    {U, 2, 300, 200, 60},
                    {M, 1, 60, 100, 80},
                    {U, 1, 60, 100, 90}},
                   {key::Left}},
        // Once the first lifts, the next touch is read afresh, its time too.
        StrokeCase{"two taps in a row",
                   {{D, 1, 100, 100, 0}, {U, 1, 100, 100, 50}, {D, 7, 10, 10, 2000}, {U, 7, 12, 10, 2100}},
                   {key::Z, key::Z}},
        StrokeCase{"a swipe after a cancel",
                   {{D, 1, 100, 100, 0}, {C, 1, 0, 0, 0}, {D, 2, 0, 0, 10}, {M, 2, 0, -30, 20}},
                   {key::Up}},
        StrokeCase{"a lift of a finger never followed", {{U, 3, 0, 0, 0}, {M, 3, 50, 0, 10}}, {}}));

} // namespace
} // namespace snoutsum
