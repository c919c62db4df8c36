// The XPM reader: what it makes of a well-formed picture, and that every
// malformed one is refused with an error rather than read wrongly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/art/xpm.h"

namespace snoutsum {
namespace {

Picture decode(const std::vector<const char*>& lines) { return decodeXpm(lines); }

TEST(Xpm, DecodesColoursAndPixelsRowByRow)
{
    const Picture p = decode({"3 2 3 1", ". c #000000", "p c #FFB5AD", "y c #ffff00", "p.y", "yyp"});
    ASSERT_EQ(p.width, 3);
    ASSERT_EQ(p.height, 2);
    EXPECT_EQ(p.at(0, 0), (Rgb{255, 181, 173}));
    EXPECT_EQ(p.at(1, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(p.at(2, 0), (Rgb{255, 255, 0}));
    EXPECT_EQ(p.at(2, 1), (Rgb{255, 181, 173}));
}

TEST(Xpm, ReadsKeysOfTwoCharactersAndSkipsOtherContexts)
{
    const Picture p = decode({"2 1 2 2", "aa m white c #010203", "b. c #0A0B0C", "b.aa"});
    EXPECT_EQ(p.at(0, 0), (Rgb{10, 11, 12}));
    EXPECT_EQ(p.at(1, 0), (Rgb{1, 2, 3}));
}

struct BadCase {
    const char* name;
    std::vector<const char*> lines;
};

class XpmRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(XpmRefuses, Malformed) { EXPECT_THROW(decode(GetParam().lines), XpmError); }

INSTANTIATE_TEST_SUITE_P(Xpm, XpmRefuses,
                         ::testing::Values(BadCase{"NoLines", {}}, BadCase{"HeaderNotNumbers", {"a b c d"}},
                                           BadCase{"ZeroWidth", {"0 1 1 1", ". c #000000", ""}},
                                           BadCase{"HugeSide", {"100000 1 1 1", ". c #000000", "."}},
                                           BadCase{"NegativeColours", {"1 1 -1 1", "."}},
                                           BadCase{"TooFewRows", {"1 2 1 1", ". c #000000", "."}},
                                           BadCase{"TooManyRows", {"1 1 1 1", ". c #000000", ".", "."}},
                                           BadCase{"RowTooShort", {"2 1 1 1", ". c #000000", "."}},
                                           BadCase{"RowTooLong", {"1 1 1 1", ". c #000000", ".."}},
                                           BadCase{"UndefinedKey", {"1 1 1 1", ". c #000000", "x"}},
                                           BadCase{"Transparent", {"1 1 1 1", ". c None", "."}},
                                           BadCase{"NamedColour", {"1 1 1 1", ". c black", "."}},
                                           BadCase{"ShortHex", {"1 1 1 1", ". c #FFF", "."}},
                                           BadCase{"NotHex", {"1 1 1 1", ". c #GG0000", "."}},
                                           BadCase{"NoColourContext", {"1 1 1 1", ". m #000000", "."}},
                                           BadCase{"KeyTwice", {"1 1 2 1", ". c #000000", ". c #FFFFFF", "."}},
                                           BadCase{"NullLine", {"1 1 1 1", nullptr, "."}}),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

} // namespace
} // namespace snoutsum
