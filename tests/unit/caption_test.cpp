// The texts made from the game's name and its version.
#include <gtest/gtest.h>

#include "screen/caption.h"
#include "screen/version.h"

namespace snoutsum {
namespace {

TEST(Caption, IsTheNameAnIdeographicSpaceAndTheVersion) { EXPECT_EQ(windowCaption(), "Snoutsum\u3000ver1.00"); }

TEST(Caption, VersionLineIsTheNameASpaceAndTheVersion) { EXPECT_EQ(versionLine(), "Snoutsum 1.00"); }

// The version shown is made from the project's numbers: the minor always in
// two digits, so 1.0 shows as 1.00 and never as 1.0.
TEST(Caption, VersionTextIsMajorPointTwoDigitMinor)
{
    const std::string minor = (version::kMinor < 10 ? "0" : "") + std::to_string(version::kMinor);
    EXPECT_EQ(std::string(version::kText), std::to_string(version::kMajor) + "." + minor);
}

} // namespace
} // namespace snoutsum
