// How large a page shows the window, and where the window and the touch keys
// go, for viewports of desktops, phones and tablets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "screen/fit.h"

namespace snoutsum::fit {
namespace {

struct FitCase {
    const char* what;
    double cssWidth, cssHeight; // the viewport in CSS pixels
    double ratio;
    bool touch;
    int scale;
    Keys keys;
    bool border;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c) { return out << c.what; }

Viewport viewportOf(const FitCase& c)
{
    // What a browser reports: the device pixels the viewport covers.
    return {static_cast<int>(std::lround(c.cssWidth * c.ratio)),
            static_cast<int>(std::lround(c.cssHeight * c.ratio)), c.ratio, c.touch};
}

bool within(const layout::Rect& inner, const layout::Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

bool overlap(const layout::Rect& a, const layout::Rect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

class FitPage : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPage, ShowsTheGameAtTheLargestWholeScaleThatFitsWithItsKeys)
{
    const FitCase& c = GetParam();
    const Viewport v = viewportOf(c);
    const PageFit f = fitPage(v);
    EXPECT_EQ(f.scale, c.scale);
    EXPECT_EQ(f.keys, c.keys);
    EXPECT_EQ(f.border, c.border);
    EXPECT_TRUE(f.fits);

    // The drawing area: 233 x 184 blocks of scale x scale device pixels,
    // inside the window under its caption bar.
    EXPECT_EQ(f.game.width, 233 * c.scale);
    EXPECT_EQ(f.game.height, 184 * c.scale);
    const int frame = c.border ? c.scale : 0;
    EXPECT_EQ(f.window.width, f.game.width + 2 * frame);
    EXPECT_EQ(f.window.height, f.game.height + 21 * c.scale + 2 * frame);
    EXPECT_EQ(f.game.left, f.window.left + frame);
    EXPECT_EQ(f.game.top, f.window.top + frame + 21 * c.scale);

    const layout::Rect screen{0, 0, v.width, v.height};
    EXPECT_TRUE(within(f.window, screen));
    if (c.keys == Keys::None)
        return;
    for (const layout::Rect& key : {f.cross, f.zKey}) {
        EXPECT_TRUE(within(key, screen));
        EXPECT_FALSE(overlap(key, f.window));
    }
    EXPECT_FALSE(overlap(f.cross, f.zKey));
    // At least the key sizes asked for, in CSS pixels.
    EXPECT_GE(cssPixels(f.cross.width, c.ratio), 3 * 56 - 1e-9);
    EXPECT_GE(cssPixels(f.zKey.height, c.ratio), 72 - 1e-9);
    if (c.keys == Keys::Below) {
        EXPECT_GE(f.cross.top, f.window.top + f.window.height);
        EXPECT_LE(f.cross.left, f.window.left);
        EXPECT_GE(f.zKey.left + f.zKey.width, f.window.left + f.window.width);
    } else {
        EXPECT_LE(f.cross.left + f.cross.width, f.window.left);
        EXPECT_GE(f.zKey.left, f.window.left + f.window.width);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Viewports, FitPage,
    ::testing::Values(FitCase{"laptop 1280x800 at 1", 1280, 800, 1, false, 3, Keys::None, true},
                      FitCase{"desktop 1920x1080 at 1", 1920, 1080, 1, false, 5, Keys::None, true},
                      // 1165 of its 1170 device pixels wide: no room for the border.
                      FitCase{"phone upright 390x844 at 3", 390, 844, 3, true, 5, Keys::Below, false},
                      FitCase{"phone upright 360x800 at 3", 360, 800, 3, true, 4, Keys::Below, true},
                      FitCase{"phone sideways 844x390 at 3", 844, 390, 3, true, 5, Keys::Beside, true},
                      FitCase{"phone upright 412x915 at 2.625", 412, 915, 2.625, true, 4, Keys::Below, true},
                      FitCase{"phone sideways 915x412 at 2.625", 915, 412, 2.625, true, 5, Keys::Beside, true},
                      FitCase{"laptop 1280x720 at 1.5", 1280, 720, 1.5, false, 5, Keys::None, true},
                      // Below or beside, 3 either way: on a screen held sideways, beside.
                      FitCase{"tablet sideways 1280x800 at 1", 1280, 800, 1, true, 3, Keys::Beside, true},
                      FitCase{"tablet upright 800x1280 at 2", 800, 1280, 2, true, 6, Keys::Below, true},
                      // 207 layout pixels high with caption and border: 828 holds 4, 827
                      // holds 4 without the border, 819 only 3.
                      FitCase{"exactly four windows high", 1000, 828, 1, false, 4, Keys::None, true},
                      FitCase{"a pixel short of four with the border", 1000, 827, 1, false, 4, Keys::None, false},
                      FitCase{"short of four without it", 1000, 819, 1, false, 3, Keys::None, true},
                      // A screen far larger than any game needs.
                      FitCase{"8K at 1", 7680, 4320, 1, false, 16, Keys::None, true}));

TEST(FitPage, PhoneUprightShowsTheGame388CssPixelsWideUnderItsCaption)
{
    const PageFit f = fitPage({1170, 2532, 3, true});
    EXPECT_DOUBLE_EQ(cssPixels(f.game.width, 3), 1165.0 / 3); // 388.33
    EXPECT_EQ(static_cast<int>(cssPixels(f.game.width, 3)), 388);
}

TEST(FitPage, PlacesEverythingOnWholeDevicePixelsAtAFractionalRatio)
{
    // Every rectangle is in whole device pixels by its type; what matters is
    // that the page's CSS lengths give them back, fractional as they are.
    const double ratio = 2.625;
    const PageFit f = fitPage({1080, 2400, ratio, true});
    for (const layout::Rect& r : {f.window, f.game, f.cross, f.zKey})
        for (const int device : {r.left, r.top, r.width, r.height})
            EXPECT_NEAR(cssPixels(device, ratio) * ratio, device, 1e-9);
    EXPECT_NE(cssPixels(f.game.left, ratio), std::floor(cssPixels(f.game.left, ratio)))
        << "this viewport puts the game between CSS pixels, the case the page must not round";
}

TEST(FitPage, CentresTheWindowOnWholeDevicePixels)
{
    // 1280 - 705 leaves 575: 287 on the left, 288 on the right.
    const PageFit f = fitPage({1280, 800, 1, false});
    EXPECT_EQ(f.window.left, 287);
    EXPECT_EQ(f.window.top, 89); // 800 - 621 leaves 179
    EXPECT_EQ(f.game.left, 290); // past a border of 3
    EXPECT_EQ(f.game.top, 89 + 3 + 63);
}

TEST(FitPage, AViewportTooSmallForAnyScaleGetsScaleOneFromItsTopLeftCorner)
{
    for (const bool touch : {false, true}) {
        const PageFit f = fitPage({260, 150, 1, touch});
        EXPECT_EQ(f.scale, 1);
        EXPECT_FALSE(f.fits);
        EXPECT_TRUE(f.border);
        EXPECT_GE(f.window.left, 0);
        EXPECT_EQ(f.window.top, 0) << "nothing above the viewport, where the page cannot scroll";
        EXPECT_EQ(f.game.width, 233);
    }
    EXPECT_EQ(fitPage({0, 0, 1, false}).scale, 1) << "a viewport not measured yet";
}

TEST(FitPage, TakesARatioThatMakesNoSenseAsOne)
{
    const PageFit one = fitPage({1280, 800, 1, true});
    for (const double ratio : {0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(fitPage({1280, 800, ratio, true}), one) << ratio;
        EXPECT_EQ(cssPixels(699, ratio), 699) << ratio;
    }
}

TEST(FitPage, AZoomKeepsTheScaleOnADesktopAndShrinksTheKeysRoomOnATouchScreen)
{
    // A browser zoom of 200 % leaves the device pixels as they were: the
    // game keeps its size on the screen. The keys, in CSS pixels, double.
    EXPECT_EQ(fitPage({1280, 800, 2, false}).scale, fitPage({1280, 800, 1, false}).scale);
    // A phone held sideways, 844 x 390 at 3, zoomed to 200 %.
    EXPECT_EQ(fitPage({2532, 1170, 3, true}).scale, 5);
    const PageFit zoomed = fitPage({2532, 1170, 6, true});
    EXPECT_EQ(zoomed.scale, 4);
    EXPECT_EQ(zoomed.cross.width, 6 * 3 * 56);
    EXPECT_TRUE(zoomed.fits);
}

TEST(FitPage, KeysThatFitAtNoScaleGoBelowTheLargestWindowPastTheViewport)
{
    // An upright phone zoomed to 200 %: the cross and Z alone are wider
    // than the screen. The game is as large as it fits by itself, inside
    // the viewport, and the page scrolls down to the keys.
    const PageFit f = fitPage({1170, 2532, 6, true});
    EXPECT_FALSE(f.fits);
    EXPECT_EQ(f.scale, 5);
    EXPECT_EQ(f.keys, Keys::Below);
    EXPECT_TRUE(within(f.window, {0, 0, 1170, 2532}));
    EXPECT_GE(f.cross.top, f.window.top + f.window.height);
    EXPECT_FALSE(overlap(f.cross, f.zKey));
    EXPECT_GT(f.zKey.left + f.zKey.width, 1170);
}

} // namespace
} // namespace snoutsum::fit
