// The texts made from the game's name and the build's version.
#include <gtest/gtest.h>

#include <string>

#include "screen/caption.h"
#include "screen/version.h"

namespace snoutsum {
namespace {

TEST(Caption, IsTheNameAnIdeographicSpaceAndTheVersion)
{
    EXPECT_EQ(windowCaption(), "Snoutsum\u3000ver" + std::string(version::kText));
}

TEST(Caption, VersionLineIsTheNameASpaceAndTheVersion)
{
    EXPECT_EQ(versionLine(), "Snoutsum " + std::string(version::kText));
}

} // namespace
} // namespace snoutsum
