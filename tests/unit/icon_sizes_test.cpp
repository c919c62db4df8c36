// The program icon at every size of the desktop's icon theme: each drawn with
// hard edges (every art pixel an exact n x n block of its colour), centred on
// a transparent square by the one rule icon_sizes.h describes, and still
// showing the pig's features at the smallest size. The maskable icons of the
// web app manifest: the art hard-edged and whole inside the safe circle, on
// its own background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "screen/art/icon_sizes.h"
#include "screen/art/pictures.h"

namespace snoutsum {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kOlive{128, 128, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kYellow{255, 255, 0};

std::string show(const std::optional<Rgb>& c)
{
    return c ? "(" + std::to_string(c->r) + ", " + std::to_string(c->g) + ", " + std::to_string(c->b) + ")"
             : "transparent";
}

// The rule, size by size: whether the halved art is drawn, at what whole
// factor, and with what margin.
struct Expected {
    int size;
    bool halved;
    int scale;
    int offset;
};
constexpr Expected kRule[] = {
    {16, true, 1, 0},  {24, true, 1, 4},   {32, false, 1, 0},  {48, false, 1, 8},
    {64, false, 2, 0}, {128, false, 4, 0}, {256, false, 8, 0},
};

TEST(IconSizes, TheThemeSizesAreTheOnesInstalled)
{
    EXPECT_TRUE(std::equal(kIconSizes.begin(), kIconSizes.end(), std::begin(kRule), std::end(kRule),
                           [](int size, const Expected& e) { return size == e.size; }));
}

TEST(IconSizes, EachSizeFollowsTheRule)
{
    for (const Expected& e : kRule) {
        SCOPED_TRACE("size " + std::to_string(e.size));
        const IconLayout layout = iconLayout(e.size, 32);
        EXPECT_EQ(layout.halved, e.halved);
        EXPECT_EQ(layout.scale, e.scale);
        EXPECT_EQ(layout.offset, e.offset);
    }
}

TEST(IconSizes, HalvingKeepsThePixelAtTheOddPositionOfEachCell)
{
    const Picture& art = iconPicture();
    const Picture half = halveArt(art);
    ASSERT_EQ(half.width, art.width / 2);
    ASSERT_EQ(half.height, art.height / 2);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            ASSERT_TRUE(half.at(x, y) == art.at(2 * x + 1, 2 * y + 1)) << "pixel " << x << ", " << y;
}

// Every pixel checked against the art itself: inside the drawn square it is
// the one art pixel whose block it falls in, outside it is transparent.
TEST(IconSizes, EveryPixelIsAWholeBlockOfOneArtPixelOrClear)
{
    const Picture& art = iconPicture();
    for (const Expected& e : kRule) {
        SCOPED_TRACE("size " + std::to_string(e.size));
        const Canvas icon = iconCanvas(art, e.size);
        ASSERT_EQ(icon.width, e.size);
        ASSERT_EQ(icon.height, e.size);
        ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(e.size * e.size));
        const int step = e.halved ? 2 : 1;
        const int side = art.width / step * e.scale;
        for (int y = 0; y < e.size; ++y) {
            for (int x = 0; x < e.size; ++x) {
                const int ax = x - e.offset, ay = y - e.offset;
                std::optional<Rgb> want;
                if (ax >= 0 && ay >= 0 && ax < side && ay < side)
                    want = art.at(ax / e.scale * step + step - 1, ay / e.scale * step + step - 1);
                ASSERT_TRUE(icon.at(x, y) == want)
                    << "pixel " << x << ", " << y << " is " << show(icon.at(x, y)) << ", not " << show(want);
            }
        }
    }
}

TEST(IconSizes, TheSmallestStillShowsThePig)
{
    const Canvas icon = iconCanvas(iconPicture(), 16);
    std::set<Rgb> colours;
    for (const auto& p : icon.pixels) {
        ASSERT_TRUE(p.has_value()) << "the 16 x 16 icon has no margin to be clear";
        colours.insert(*p);
    }
    // Every colour of the art, the yellow hooves and the grey pole included.
    std::set<Rgb> artColours(iconPicture().pixels.begin(), iconPicture().pixels.end());
    EXPECT_EQ(colours, artColours);

    const auto is = [&](int x, int y, Rgb c) {
        return x >= 0 && y >= 0 && x < icon.width && y < icon.height && icon.at(x, y) == c;
    };
    // Two eyes: black pixels with the head all round them.
    int eyes = 0;
    // Nostrils: black in the snout, white on either side along the row.
    int nostrils = 0;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            if (!is(x, y, kBlack))
                continue;
            if (is(x - 1, y, kOlive) && is(x + 1, y, kOlive) && is(x, y - 1, kOlive) && is(x, y + 1, kOlive))
                ++eyes;
            int right = x;
            while (is(right, y, kBlack))
                ++right;
            if (is(x - 1, y, kWhite) && is(right, y, kWhite))
                ++nostrils;
        }
    }
    EXPECT_EQ(eyes, 2);
    EXPECT_GE(nostrils, 1);
    EXPECT_TRUE(colours.contains(kYellow));
}

TEST(IconSizes, RefusesSizesTheArtCannotBeDrawnAt)
{
    EXPECT_THROW(iconLayout(15, 32), std::invalid_argument);
    EXPECT_THROW(iconLayout(0, 32), std::invalid_argument);
    EXPECT_THROW(iconLayout(32, 31), std::invalid_argument);
    Picture notSquare{4, 2, std::vector<Rgb>(8)};
    EXPECT_THROW(iconCanvas(notSquare, 16), std::invalid_argument);
}

TEST(IconSizes, AnOddMarginPutsTheExtraPixelRightAndBelow)
{
    // Not a theme size, but the rule holds for any: 33 = 32 + 1.
    const IconLayout layout = iconLayout(33, 32);
    EXPECT_EQ(std::tie(layout.halved, layout.scale, layout.offset), std::make_tuple(false, 1, 0));
    const Canvas icon = iconCanvas(iconPicture(), 33);
    for (int i = 0; i < 33; ++i) {
        EXPECT_FALSE(icon.at(32, i).has_value());
        EXPECT_FALSE(icon.at(i, 32).has_value());
    }
}

// The manifest's sizes, and a small odd one: the largest whole factor whose
// square stays in the safe circle, centred.
struct ExpectedMaskable {
    int size;
    int scale;
    int offset;
};
constexpr ExpectedMaskable kMaskable[] = {{192, 3, 48}, {512, 9, 112}, {58, 1, 13}, {75, 1, 21}};

// Whether the point (x, y), in pixels from the canvas's top-left corner, is in
// the circle of 80 % of the side about the centre.
bool inSafeZone(double x, double y, int size)
{
    return std::hypot(x - size / 2.0, y - size / 2.0) <= 0.4 * size + 1e-9;
}

TEST(MaskableIcon, TheWholeArtIsHardEdgedInsideTheSafeCircleOnItsBackground)
{
    const Picture& art = iconPicture();
    constexpr Rgb kBackground{0, 0, 0};
    for (const ExpectedMaskable& e : kMaskable) {
        SCOPED_TRACE("size " + std::to_string(e.size));
        const IconLayout layout = maskableIconLayout(e.size, art.width);
        EXPECT_EQ(std::tie(layout.scale, layout.offset), std::tie(e.scale, e.offset));
        const Canvas icon = maskableIconCanvas(art, e.size, kBackground);
        ASSERT_EQ(icon.width, e.size);
        ASSERT_EQ(icon.height, e.size);
        ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(e.size * e.size));
        const int side = art.width * e.scale;
        for (int y = 0; y < e.size; ++y) {
            for (int x = 0; x < e.size; ++x) {
                const int ax = x - e.offset, ay = y - e.offset;
                const bool inArt = ax >= 0 && ay >= 0 && ax < side && ay < side;
                const Rgb want = inArt ? art.at(ax / e.scale, ay / e.scale) : kBackground;
                ASSERT_TRUE(icon.at(x, y) == std::optional<Rgb>(want))
                    << "pixel " << x << ", " << y << " is " << show(icon.at(x, y)) << ", not " << show(want);
                // Every corner of every art pixel inside the circle.
                if (inArt) {
                    ASSERT_TRUE(inSafeZone(x, y, e.size) && inSafeZone(x + 1, y, e.size) &&
                                inSafeZone(x, y + 1, e.size) && inSafeZone(x + 1, y + 1, e.size))
                        << "art pixel " << x << ", " << y << " is outside the safe zone";
                }
            }
        }
        // One more whole factor would not fit, even centred to the half pixel.
        const double bigger = art.width * (e.scale + 1) / 2.0;
        EXPECT_FALSE(inSafeZone(e.size / 2.0 - bigger, e.size / 2.0 - bigger, e.size));
    }
}

TEST(MaskableIcon, RefusesSizesWhoseSafeCircleCannotHoldTheArt)
{
    EXPECT_THROW(maskableIconLayout(56, 32), std::invalid_argument);
    // Centred to the half pixel the art would just fit in 57, but the odd
    // margin puts it half a pixel off centre, and out of the circle.
    EXPECT_THROW(maskableIconLayout(57, 32), std::invalid_argument);
    EXPECT_THROW(maskableIconLayout(0, 32), std::invalid_argument);
    Picture notSquare{4, 2, std::vector<Rgb>(8)};
    EXPECT_THROW(maskableIconCanvas(notSquare, 192, Rgb{0, 0, 0}), std::invalid_argument);
}

} // namespace
} // namespace snoutsum
