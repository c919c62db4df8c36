// The 16 ms tick grid: ticks fall due on the grid whatever the lateness of
// the timer that wakes the host, and a long stall owes only a few.
#include <gtest/gtest.h>

#include "host/tick_grid.h"

namespace snoutsum {
namespace {

using std::chrono::milliseconds;

TEST(TickGrid, OwesNothingUntilStartedOrBeforeTheFirstPeriod)
{
    TickGrid grid;
    EXPECT_EQ(grid.takeDue(milliseconds(1000)), 0);
    grid.start(milliseconds(100));
    EXPECT_EQ(grid.takeDue(milliseconds(115)), 0);
    EXPECT_EQ(grid.takeDue(milliseconds(116)), 1);
    EXPECT_EQ(grid.takeDue(milliseconds(116)), 0) << "a tick is owed once";
}

// A timer that wakes every 15.6 ms (or 10, or 31.25) still gets 62.5 ticks a
// second out of the grid, and the n-th tick is never owed before n * 16 ms.
TEST(TickGrid, KeepsThePaceWhateverTheWakeUpPeriod)
{
    for (const double wakeMs : {1.0, 10.0, 15.625, 31.25}) {
        TickGrid grid;
        grid.start(milliseconds(0));
        long long ticks = 0;
        for (double t = 0; t <= 16000.0; t += wakeMs) {
            const auto now =
                std::chrono::duration_cast<TickGrid::Duration>(std::chrono::duration<double, std::milli>(t));
            ticks += grid.takeDue(now);
            EXPECT_LE(ticks * 16, t + 1e-9) << "tick owed early, waking every " << wakeMs << " ms";
        }
        EXPECT_GE(ticks, 1000 - static_cast<long long>(wakeMs / 16) - 1) << "waking every " << wakeMs << " ms";
        EXPECT_LE(ticks, 1000) << "waking every " << wakeMs << " ms";
    }
}

struct StallCase {
    const char* name;
    int stallMs; // since the last tick taken
    int owed;
    int nextDueMs; // after the stall, from the start
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class Stall : public ::testing::TestWithParam<StallCase> {};

TEST_P(Stall, OwesTheMissedTicksUpToTheCapThenCountsOnFromNow)
{
    const auto& c = GetParam();
    TickGrid grid;
    grid.start(milliseconds(0));
    ASSERT_EQ(grid.takeDue(milliseconds(16)), 1);
    EXPECT_EQ(grid.takeDue(milliseconds(16 + c.stallMs)), c.owed);
    EXPECT_EQ(grid.nextDue(), milliseconds(c.nextDueMs));
}

INSTANTIATE_TEST_SUITE_P(
    TickGrid, Stall,
    ::testing::Values(StallCase{"Late3ms", 19, 1, 48}, StallCase{"OneMissed", 32, 2, 64},
                      // Ending between grid points: the ticks owed are those
                      // the grid passed, and the grid stays put.
                      StallCase{"ThreeMissedAndAFraction", 3 * 16 + 5, 3, 80},
                      // The eighth missed tick is still owed; the grid stays put.
                      StallCase{"ExactlyTheCap", 8 * 16, 8, 16 + 9 * 16},
                      // One more and the rest are let go: counted on from now,
                      // which the cases between grid points tell from the grid.
                      StallCase{"PastTheCap", 9 * 16, 8, 16 + 9 * 16 + 16},
                      StallCase{"PastTheCapBetweenGridPoints", 9 * 16 + 5, 8, 16 + 9 * 16 + 5 + 16},
                      StallCase{"WakingFromSleep", 3'600'000, 8, 16 + 3'600'000 + 16},
                      StallCase{"WakingFromSleepBetweenGridPoints", 3'600'007, 8, 16 + 3'600'007 + 16}),
    [](const ::testing::TestParamInfo<StallCase>& info) { return info.param.name; });

TEST(TickGrid, StopsOwingWhenStoppedAndRestartsFromTheNewStart)
{
    TickGrid grid;
    grid.start(milliseconds(0));
    grid.stop();
    EXPECT_EQ(grid.takeDue(milliseconds(100)), 0);
    grid.start(milliseconds(100));
    EXPECT_EQ(grid.takeDue(milliseconds(131)), 1);
    EXPECT_EQ(grid.takeDue(milliseconds(132)), 1);
}

} // namespace
} // namespace snoutsum
