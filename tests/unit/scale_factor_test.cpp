// The whole factor every host draws at for a display's ratio of device
// pixels to layout pixels.
#include <gtest/gtest.h>

#include <limits>

#include "screen/layout.h"

namespace snoutsum {
namespace {

struct RatioCase {
    double ratio;
    int factor;
};

class WholeScaleFactor : public ::testing::TestWithParam<RatioCase> {};

TEST_P(WholeScaleFactor, RoundsToTheNearestWholeFactorWithHalvesUpWithinTheRange)
{
    EXPECT_EQ(layout::wholeScaleFactor(GetParam().ratio), GetParam().factor) << "ratio " << GetParam().ratio;
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, WholeScaleFactor,
    ::testing::Values(
        // The usual desktop settings as DPI over 96: 96, 120, 144, 168, 192, 288.
        RatioCase{1.0, 1}, RatioCase{1.25, 1}, RatioCase{1.5, 2}, RatioCase{1.75, 2}, RatioCase{2.0, 2},
        RatioCase{3.0, 3},
        // Just either side of a half, and a browser's odd zoom ratios.
        RatioCase{1.4999, 1}, RatioCase{2.5, 3}, RatioCase{2.4999, 2}, RatioCase{1.100000023841858, 1},
        // Below one pixel a pixel, and past the largest factor, the range holds.
        RatioCase{0.5, 1}, RatioCase{0.0, 1}, RatioCase{-2.0, 1}, RatioCase{8.49, 8}, RatioCase{12.0, 8},
        RatioCase{std::numeric_limits<double>::infinity(), 8},
        RatioCase{std::numeric_limits<double>::quiet_NaN(), 1}));

} // namespace
} // namespace snoutsum
