// The Win32 window's picture, drawn into a memory bitmap with no window:
// where the tiles, their shared borders, the pole and the pig stand, and how
// the title panel keeps and clears what is drawn on it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "host/win32/gdi.h"
#include "host/win32/scene.h"
#include "screen/art/pictures.h"
#include "screen/colours.h"
#include "screen/layout.h"
#include "screen/title_screen.h"
#include "tests/shared/name_shadow.h"

namespace snoutsum {
namespace {

std::uint32_t pack(Rgb c)
{
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b);
}

struct Drawn {
    gdi::Surface surface{layout::kClientWidth, layout::kClientHeight};
    std::uint32_t at(int x, int y) const { return surface.pixel(x, y) & 0xFFFFFFu; }
    bool has(Rgb c) const
    {
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (at(x, y) == pack(c))
                    return true;
        return false;
    }
};

// The board as the start key leaves it: title hidden, every tile showing a digit.
struct BoardScene {
    Scene scene{chooseTileFace(), chooseTitleFace()};
    Drawn drawn;
    BoardScene()
    {
        scene.title().setVisible(false);
        for (int c = 1; c <= kColumns; ++c)
            for (int r = 1; r <= kRows; ++r)
                scene.setTileText(tileIndex(c, r), L"3");
        scene.paint(drawn.surface.dc());
    }
};

TEST(Win32Scene, TilesShareOneBorderLineOnTheir32PixelPitch)
{
    BoardScene b;
    const std::uint32_t border = pack(colours::kTileBorder);
    // The lines between columns and rows, and the board's outer edges.
    for (const int x : {8, 40, 72, 104, 136})
        for (int y = 16; y <= 176; ++y)
            EXPECT_EQ(b.drawn.at(x, y), border) << "at " << x << ", " << y;
    for (const int y : {16, 48, 80, 112, 144, 176})
        for (int x = 8; x <= 136; ++x)
            EXPECT_EQ(b.drawn.at(x, y), border) << "at " << x << ", " << y;
    // Beside the board, and beside each shared line, no border.
    EXPECT_EQ(b.drawn.at(7, 20), pack(colours::kBlack));
    EXPECT_EQ(b.drawn.at(137, 20), pack(colours::kBlack));
    EXPECT_EQ(b.drawn.at(39, 20), pack(colours::kBlack));
    EXPECT_EQ(b.drawn.at(41, 20), pack(colours::kBlack));
}

TEST(Win32Scene, CursorTilesAreBlueFromTheStartAndTheOthersBlack)
{
    BoardScene b;
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) {
            const auto t = layout::tileRect(c, r);
            const bool cursor = c == 3 && (r == 4 || r == 5);
            // A corner inside the border, away from the digit.
            EXPECT_EQ(b.drawn.at(t.left + 2, t.top + 2), pack(cursor ? colours::kBlue : colours::kBlack))
                << "tile " << c << ", " << r;
        }
}

TEST(Win32Scene, TileColourPaintsTheWholeTileInsideItsBorder)
{
    BoardScene b;
    b.scene.setTileColour(tileIndex(2, 3), colours::kRed);
    b.scene.setTileText(tileIndex(2, 3), L"");
    b.scene.paint(b.drawn.surface.dc());
    const auto t = layout::tileRect(2, 3);
    for (int y = t.top + 1; y < t.top + t.height - 1; ++y)
        for (int x = t.left + 1; x < t.left + t.width - 1; ++x)
            ASSERT_EQ(b.drawn.at(x, y), pack(colours::kRed)) << "at " << x << ", " << y;
}

TEST(Win32Scene, PoleIsFivePixelsWideCentredOn140AndThePigCoversItsFoot)
{
    BoardScene b;
    for (int y = 18; y < 144; ++y) {
        EXPECT_EQ(b.drawn.at(137, y), pack(colours::kBlack)) << "y " << y;
        for (int x = 138; x <= 142; ++x)
            EXPECT_EQ(b.drawn.at(x, y), pack(colours::kGrey)) << "at " << x << ", " << y;
        EXPECT_EQ(b.drawn.at(143, y), pack(colours::kBlack)) << "y " << y;
    }
    EXPECT_EQ(b.drawn.at(140, 17), pack(colours::kBlack));
    // The sprite, opaque, at 140, 144: nothing of the pole shows through it.
    const Picture& hog = hogPicture();
    for (int y = 0; y < hog.height; ++y)
        for (int x = 0; x < hog.width; ++x)
            ASSERT_EQ(b.drawn.at(140 + x, 144 + y), pack(hog.at(x, y))) << "sprite pixel " << x << ", " << y;
}

TEST(Win32Scene, ScoreLabelsShowWhiteTextOnBlackAndTheScoreIsRightAligned)
{
    BoardScene b;
    const auto v = layout::kScoreValue;
    int leftmostInk = v.left + v.width;
    for (int y = v.top; y < v.top + v.height; ++y)
        for (int x = v.left; x < v.left + v.width; ++x)
            if (b.drawn.at(x, y) != pack(colours::kBlack))
                leftmostInk = std::min(leftmostInk, x);
    ASSERT_LT(leftmostInk, v.left + v.width) << "no score drawn";
    EXPECT_GT(leftmostInk, v.left + v.width / 2) << "the score is not right-aligned";
}

// ------------------------------------------------------------ the title panel

struct TitleScene {
    Scene scene{chooseTileFace(), chooseTitleFace()};
    Drawn drawn;
    void draw()
    {
        drawTitleScreen(scene.title());
        scene.paint(drawn.surface.dc());
    }
};

TEST(Win32Title, CoversTheWholeWindowWithItsTextsAndNothingOfTheBoard)
{
    TitleScene t;
    t.draw();
    EXPECT_FALSE(t.drawn.has(colours::kBlue)) << "the cursor shows through";
    EXPECT_FALSE(t.drawn.has(colours::kTileBorder)) << "a tile shows through";
    EXPECT_FALSE(t.drawn.has(colours::kGrey)) << "the pole or the panel's border shows";
    EXPECT_TRUE(t.drawn.has(colours::kNamePink));
    EXPECT_TRUE(t.drawn.has(colours::kShadow));
    EXPECT_TRUE(t.drawn.has(colours::kWhite));
}

TEST(Win32Title, ShadowShowsExactlyThreePixelsBelowAndRightOfTheName)
{
    TitleScene t;
    t.draw();
    const auto shadow = test::checkNameShadow(
        [&](int x, int y) {
            const std::uint32_t c = t.drawn.at(x, y);
            return Rgb{static_cast<int>(c >> 16), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
        },
        layout::kClientWidth, layout::kClientHeight);
    EXPECT_GT(shadow.shadowPixels, 50);
    EXPECT_EQ(shadow.misplaced, 0);
}

// The name and its shadow stand whole inside the window: their ink ends
// short of the right edge, so no letter is cut.
TEST(Win32Title, NameAndShadowEndInsideTheWindow)
{
    TitleScene t;
    t.draw();
    int right = -1;
    for (int y = 0; y < layout::kClientHeight; ++y)
        for (int x = 0; x < layout::kClientWidth; ++x)
            if (t.drawn.at(x, y) == pack(colours::kNamePink) || t.drawn.at(x, y) == pack(colours::kShadow))
                right = std::max(right, x);
    ASSERT_GE(right, 0) << "no name drawn";
    EXPECT_LE(right, layout::kClientWidth - 1 - 8) << "the name reaches the right edge";
}

TEST(Win32Title, IsTheSameAfterBeingDrawnAgainAndKeepsItsPictureWhileHidden)
{
    TitleScene t;
    t.draw();
    Drawn first;
    t.scene.paint(first.surface.dc());

    t.scene.title().setVisible(false);
    t.scene.setTileColour(tileIndex(1, 1), colours::kRed);
    t.scene.paint(t.drawn.surface.dc());
    t.scene.title().setVisible(true);
    // Shown again without drawing: the picture is still there.
    t.scene.paint(t.drawn.surface.dc());
    for (int y = 0; y < layout::kClientHeight; ++y)
        for (int x = 0; x < layout::kClientWidth; ++x)
            ASSERT_EQ(t.drawn.at(x, y), first.at(x, y)) << "kept picture differs at " << x << ", " << y;

    // Drawn again from a cleared panel: no letter is painted twice over itself.
    t.draw();
    for (int y = 0; y < layout::kClientHeight; ++y)
        for (int x = 0; x < layout::kClientWidth; ++x)
            ASSERT_EQ(t.drawn.at(x, y), first.at(x, y)) << "redrawn picture differs at " << x << ", " << y;
}

TEST(Win32PictureBox, BackColourErasesAndTextGoesOnTopOfItsCellTransparently)
{
    PictureBox box(chooseTitleFace());
    box.setPanelHeight(60);
    box.setPanelWidth(100);
    box.movePanel(0, 0);
    box.setBackColour(colours::kRed);
    box.setFontPoints(10);
    box.setTextColour(colours::kWhite);
    box.setDrawingPosition(10, 20);
    box.drawText("HHH");

    Drawn d;
    box.paint(d.surface.dc());
    std::set<std::uint32_t> inside;
    int topInk = 1000;
    for (int y = 1; y < 59; ++y)
        for (int x = 1; x < 99; ++x) {
            inside.insert(d.at(x, y));
            if (d.at(x, y) == pack(colours::kWhite))
                topInk = std::min(topInk, y);
        }
    // Hard-edged letters on the untouched background, nothing else.
    EXPECT_EQ(inside, (std::set<std::uint32_t>{pack(colours::kRed), pack(colours::kWhite)}));
    // The position is the top of the character cell: a capital's ink starts
    // a little below it (panel border 1 + position 20), never above.
    EXPECT_GE(topInk, 21);
    EXPECT_LE(topInk, 21 + 6);

    box.setBackColour(colours::kBlack);
    box.paint(d.surface.dc());
    for (int y = 1; y < 59; ++y)
        for (int x = 1; x < 99; ++x)
            ASSERT_EQ(d.at(x, y), pack(colours::kBlack)) << "left after the erase at " << x << ", " << y;
    EXPECT_EQ(d.at(0, 0), pack(colours::kGrey)) << "the panel's border";
}

// What the panel holds beyond the window's edge comes into view when the
// panel moves, and what a shrink cut off stays cut when it grows again: each
// way round, the same picture as a panel that was drawn where it ends up.
TEST(Win32PictureBox, KeepsWhatLiesPastTheWindowAndLosesWhatAShrinkCutOff)
{
    const auto paintOf = [](PictureBox& box) {
        auto d = std::make_unique<Drawn>();
        box.paint(d->surface.dc());
        return d;
    };
    const auto start = [](PictureBox& box, int width) {
        box.setPanelHeight(60);
        box.setPanelWidth(width);
        box.movePanel(0, 0);
        box.setBackColour(colours::kRed);
        box.setFontPoints(10);
        box.setTextColour(colours::kWhite);
    };
    struct Case {
        const char* what;
        std::function<void(PictureBox&)> history, direct;
    };
    const Case cases[] = {
        {"text drawn past the right edge, then the panel moved left",
         [&](PictureBox& b) {
             start(b, 400);
             b.setDrawingPosition(layout::kClientWidth + 20, 20);
             b.drawText("HHH");
             b.movePanel(-120, 0);
         },
         [&](PictureBox& b) {
             start(b, 400);
             b.movePanel(-120, 0);
             b.setDrawingPosition(layout::kClientWidth + 20, 20);
             b.drawText("HHH");
         }},
        {"text drawn, the panel shrunk across it and grown again",
         [&](PictureBox& b) {
             start(b, 200);
             b.setDrawingPosition(20, 20);
             b.drawText("HHHHHH");
             b.setPanelWidth(30);
             b.setPanelWidth(200);
         },
         [&](PictureBox& b) {
             start(b, 30);
             b.setDrawingPosition(20, 20);
             b.drawText("HHHHHH");
             b.setPanelWidth(200);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureBox history(chooseTitleFace());
        PictureBox direct(chooseTitleFace());
        c.history(history);
        c.direct(direct);
        const auto a = paintOf(history);
        const auto b = paintOf(direct);
        ASSERT_TRUE(a->has(colours::kWhite)) << "no text in view";
        for (int y = 0; y < layout::kClientHeight; ++y)
            for (int x = 0; x < layout::kClientWidth; ++x)
                ASSERT_EQ(a->at(x, y), b->at(x, y)) << "at " << x << ", " << y;
    }
}

// ------------------------------------------------------------ scale factors

// A scene scaled after it was drawn (the window moved to a monitor of
// another DPI) is the scene drawn at that scale from the start: the title's
// texts drawn afresh, not stretched, and the board's lines on whole blocks.
TEST(Win32ScaledScene, RescalingDrawsTheSamePictureAsDrawingAtThatScale)
{
    for (const int scale : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        Scene rescaled{chooseTileFace(), chooseTitleFace()};
        drawTitleScreen(rescaled.title());
        rescaled.setScale(scale);
        Scene direct{chooseTileFace(), chooseTitleFace(), scale};
        drawTitleScreen(direct.title());

        gdi::Surface a(rescaled.width(), rescaled.height());
        gdi::Surface b(direct.width(), direct.height());
        ASSERT_EQ(a.width(), layout::kClientWidth * scale);
        rescaled.paint(a.dc());
        direct.paint(b.dc());
        int differing = 0;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                differing += (a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu);
                colours.insert(a.pixel(x, y) & 0xFFFFFFu);
            }
        EXPECT_EQ(differing, 0);
        // Hard-edged at every factor: the background and the three text colours.
        EXPECT_EQ(colours, (std::set<std::uint32_t>{pack(colours::kBlack), pack(colours::kNamePink),
                                                    pack(colours::kShadow), pack(colours::kWhite)}));
    }
}

TEST(Win32ScaledScene, TheSpriteIsMadeOfWholeBlocks)
{
    constexpr int scale = 3;
    Scene scene{chooseTileFace(), chooseTitleFace(), scale};
    scene.title().setVisible(false);
    gdi::Surface s(scene.width(), scene.height());
    scene.paint(s.dc());
    const Picture& hog = hogPicture();
    const int left = layout::kHogAtStart.left * scale;
    const int top = layout::kHogAtStart.top * scale;
    for (int y = 0; y < hog.height * scale; ++y)
        for (int x = 0; x < hog.width * scale; ++x)
            ASSERT_EQ(s.pixel(left + x, top + y) & 0xFFFFFFu, pack(hog.at(x / scale, y / scale)))
                << "at " << x << ", " << y;
}

} // namespace
} // namespace snoutsum
