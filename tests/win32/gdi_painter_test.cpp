// The shared scene painted through the GDI painter into a memory bitmap, with
// no window, at scale factors 1, 2 and 3: what only the painter decides.
// Every layout pixel an exact block (tile borders, pole, sprite), texts in
// their boxes, aligned, at the factor's size; the title's letters hard-edged
// with their shadow a clean offset, each text cut to its clip, the panel over
// everything while it shows; and a painter that leaves nothing behind from
// one paint to the next.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "host/win32/gdi.h"
#include "host/win32/gdi_painter.h"
#include "screen/art/pictures.h"
#include "screen/colours.h"
#include "screen/layout.h"
#include "screen/scene.h"
#include "screen/title_screen.h"
#include "tests/shared/name_shadow.h"

namespace snoutsum::win32 {
namespace {

std::uint32_t pack(Rgb c)
{
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b);
}

Rgb unpack(std::uint32_t c)
{
    return Rgb{static_cast<int>(c >> 16), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
}

// Not a colour: a layout pixel whose block holds more than one.
constexpr std::uint32_t kMixed = 0xFF000000u;

// Looked up once: each asks Wine for its font list.
const std::wstring& tileFace()
{
    static const std::wstring face = chooseTileFace();
    return face;
}
const std::wstring& titleFace()
{
    static const std::wstring face = chooseTitleFace();
    return face;
}

// Device pixels, right and bottom inclusive.
struct Bounds {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    int height() const { return bottom - top + 1; }
};

// The window's drawing area at a scale factor, and a painter into it.
struct Shot {
    explicit Shot(int s) :
        scale(s), surface(layout::kClientWidth * s, layout::kClientHeight * s),
        painter(surface.dc(), s, tileFace(), titleFace())
    {
    }

    void paint(const Scene& scene)
    {
        scene.paint(painter);
        GdiFlush();
    }

    std::uint32_t device(int x, int y) const { return surface.pixel(x, y) & 0xFFFFFFu; }
    // The layout pixel (x, y): the one colour of its scale x scale block, or
    // kMixed.
    std::uint32_t at(int x, int y) const
    {
        const std::uint32_t first = device(x * scale, y * scale);
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                if (device(x * scale + dx, y * scale + dy) != first)
                    return kMixed;
        return first;
    }
    bool has(Rgb c) const
    {
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (device(x, y) == pack(c))
                    return true;
        return false;
    }
    // The device pixels of the layout rectangle `area` that are not `background`.
    Bounds ink(const layout::Rect& area, Rgb background) const
    {
        Bounds b;
        for (int y = area.top * scale; y < (area.top + area.height) * scale; ++y)
            for (int x = area.left * scale; x < (area.left + area.width) * scale; ++x)
                if (device(x, y) != pack(background)) {
                    b.left = std::min(b.left, x);
                    b.top = std::min(b.top, y);
                    b.right = std::max(b.right, x);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }

    int scale;
    gdi::Surface surface;
    GdiPainter painter;
};

constexpr layout::Rect kWholeWindow{0, 0, layout::kClientWidth, layout::kClientHeight};

class AtScale : public testing::TestWithParam<int> {
protected:
    int scale() const { return GetParam(); }
};

std::string scaleName(const testing::TestParamInfo<int>& info) { return "Scale" + std::to_string(info.param); }

// ------------------------------------------------------------ whole blocks

// The board as the start key leaves it: title hidden, every tile showing a digit.
Scene boardScene(const std::string& digit = "3")
{
    Scene scene;
    scene.title().setVisible(false);
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r)
            scene.setTileText(tileIndex(c, r), digit);
    return scene;
}

class Win32PainterBlocks : public AtScale {};
INSTANTIATE_TEST_SUITE_P(Scales, Win32PainterBlocks, testing::Values(1, 2, 3), scaleName);

TEST_P(Win32PainterBlocks, TilesShareOneBorderLineOnTheir32PixelPitch)
{
    Shot shot(scale());
    shot.paint(boardScene());
    const std::uint32_t border = pack(colours::kTileBorder);
    // The lines between columns and rows, and the board's outer edges.
    for (const int x : {8, 40, 72, 104, 136})
        for (int y = 16; y <= 176; ++y)
            EXPECT_EQ(shot.at(x, y), border) << "at " << x << ", " << y;
    for (const int y : {16, 48, 80, 112, 144, 176})
        for (int x = 8; x <= 136; ++x)
            EXPECT_EQ(shot.at(x, y), border) << "at " << x << ", " << y;
    // Beside the board, and beside each shared line, no border.
    EXPECT_EQ(shot.at(7, 20), pack(colours::kBlack));
    EXPECT_EQ(shot.at(137, 20), pack(colours::kBlack));
    EXPECT_EQ(shot.at(39, 20), pack(colours::kBlack));
    EXPECT_EQ(shot.at(41, 20), pack(colours::kBlack));
}

TEST_P(Win32PainterBlocks, CursorTilesAreBlueFromTheStartAndTheOthersBlack)
{
    Shot shot(scale());
    shot.paint(boardScene());
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) {
            const auto t = layout::tileRect(c, r);
            const bool cursor = c == 3 && (r == 4 || r == 5);
            // A corner inside the border, away from the digit.
            EXPECT_EQ(shot.at(t.left + 2, t.top + 2), pack(cursor ? colours::kBlue : colours::kBlack))
                << "tile " << c << ", " << r;
        }
}

TEST_P(Win32PainterBlocks, TileColourPaintsTheWholeTileInsideItsBorder)
{
    Shot shot(scale());
    Scene scene = boardScene();
    scene.setTileColour(tileIndex(2, 3), colours::kRed);
    scene.setTileText(tileIndex(2, 3), "");
    shot.paint(scene);
    const auto t = layout::tileRect(2, 3);
    for (int y = t.top + 1; y < t.top + t.height - 1; ++y)
        for (int x = t.left + 1; x < t.left + t.width - 1; ++x)
            ASSERT_EQ(shot.at(x, y), pack(colours::kRed)) << "at " << x << ", " << y;
}

TEST_P(Win32PainterBlocks, PoleIsFivePixelsWideCentredOn140AndThePigCoversItsFoot)
{
    Shot shot(scale());
    shot.paint(boardScene());
    for (int y = 18; y < 144; ++y) {
        EXPECT_EQ(shot.at(137, y), pack(colours::kBlack)) << "y " << y;
        for (int x = 138; x <= 142; ++x)
            EXPECT_EQ(shot.at(x, y), pack(colours::kGrey)) << "at " << x << ", " << y;
        EXPECT_EQ(shot.at(143, y), pack(colours::kBlack)) << "y " << y;
    }
    EXPECT_EQ(shot.at(140, 17), pack(colours::kBlack));
    // The sprite, opaque, at 140, 144, each of its pixels a whole block:
    // nothing of the pole shows through it, nothing smoothed.
    const Picture& hog = hogPicture();
    for (int y = 0; y < hog.height; ++y)
        for (int x = 0; x < hog.width; ++x)
            ASSERT_EQ(shot.at(140 + x, 144 + y), pack(hog.at(x, y))) << "sprite pixel " << x << ", " << y;
}

// Away from the texts, the picture at a factor is the picture at 1 with each
// pixel made a block: no edge of a rectangle falls between blocks.
TEST_P(Win32PainterBlocks, EveryPixelAwayFromTheTextsIsTheBlockOfThePixelAtScaleOne)
{
    Scene scene = boardScene("");
    scene.moveHog(140, 60);
    scene.setTileColour(tileIndex(1, 5), colours::kRed);
    Shot one(1);
    Shot shot(scale());
    one.paint(scene);
    shot.paint(scene);
    const auto inText = [](int x, int y) {
        for (const layout::Rect& r : {layout::kScoreValue, layout::kScoreCaption})
            if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height)
                return true;
        return false;
    };
    for (int y = 0; y < layout::kClientHeight; ++y)
        for (int x = 0; x < layout::kClientWidth; ++x) {
            if (inText(x, y))
                continue;
            ASSERT_EQ(shot.at(x, y), one.at(x, y)) << "at " << x << ", " << y;
        }
}

// ------------------------------------------------------------ label texts

class Win32PainterText : public AtScale {};
INSTANTIATE_TEST_SUITE_P(Scales, Win32PainterText, testing::Values(1, 2, 3), scaleName);

// The ink of one text in a box, on black.
Bounds labelInk(int scale, const layout::Rect& box, Align align, const std::string& text = "3")
{
    Shot shot(scale);
    shot.painter.fill(kWholeWindow, colours::kBlack);
    shot.painter.textInBox(text, Font{Face::Tile, layout::kTileFontPixels}, colours::kWhite, box, align);
    GdiFlush();
    return shot.ink(kWholeWindow, colours::kBlack);
}

// A box made 20 pixels wider moves the ink by nothing, 10 or 20 pixels as
// the text is aligned left, centred or right; 20 pixels taller, by 10 down
// whatever the alignment; moved, by as much. Whatever the font's metrics,
// only a text aligned and centred as a label's shifts so, in whole blocks.
TEST_P(Win32PainterText, ALabelTextIsCentredOnTheBoxHeightAndAlignedInItsWidth)
{
    const int s = scale();
    struct Case {
        Align align;
        int shiftWhenWider;
    };
    const Case cases[] = {{Align::Left, 0}, {Align::Centre, 10}, {Align::Right, 20}};
    const layout::Rect box{20, 20, 60, 40};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << static_cast<int>(c.align));
        const Bounds base = labelInk(s, box, c.align);
        ASSERT_FALSE(base.empty()) << "no text drawn";
        const Bounds wider = labelInk(s, {box.left, box.top, box.width + 20, box.height}, c.align);
        EXPECT_EQ(wider.left - base.left, c.shiftWhenWider * s);
        EXPECT_EQ(wider.top, base.top);
        const Bounds taller = labelInk(s, {box.left, box.top, box.width, box.height + 20}, c.align);
        EXPECT_EQ(taller.top - base.top, 10 * s);
        EXPECT_EQ(taller.left, base.left);
        const Bounds moved = labelInk(s, {box.left + 30, box.top + 7, box.width, box.height}, c.align);
        EXPECT_EQ(moved.left - base.left, 30 * s);
        EXPECT_EQ(moved.top - base.top, 7 * s);
    }
}

// The font is the factor times larger, not the same letters in bigger boxes.
TEST_P(Win32PainterText, ALabelTextIsTheFactorTimesItsHeightAtOne)
{
    const layout::Rect box{20, 20, 60, 40};
    const Bounds one = labelInk(1, box, Align::Centre);
    const Bounds scaled = labelInk(scale(), box, Align::Centre);
    ASSERT_FALSE(one.empty());
    EXPECT_NEAR(scaled.height(), one.height() * scale(), scale());
}

// A text too long for its label is cut off at the box's edges: nothing of it
// shows on the neighbours or the window around.
TEST_P(Win32PainterText, ALabelTextTooLongForItsBoxIsCutOffAtTheBox)
{
    struct Case {
        const char* what;
        layout::Rect box;
        std::function<void(Scene&, const std::string&)> set;
    };
    const Case cases[] = {
        {"a tile", layout::tileRect(2, 3),
         [](Scene& s, const std::string& text) { s.setTileText(tileIndex(2, 3), text); }},
        {"the score", layout::kScoreValue, [](Scene& s, const std::string& text) { s.setScoreText(text); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene = boardScene("");
        Shot without(scale());
        c.set(scene, "");
        without.paint(scene);
        Shot with(scale());
        c.set(scene, "88888888");
        with.paint(scene);
        const int s = scale();
        int inside = 0;
        for (int y = 0; y < with.surface.height(); ++y)
            for (int x = 0; x < with.surface.width(); ++x) {
                if (with.device(x, y) == without.device(x, y))
                    continue;
                const bool inBox = x >= c.box.left * s && x < (c.box.left + c.box.width) * s &&
                                   y >= c.box.top * s && y < (c.box.top + c.box.height) * s;
                ASSERT_TRUE(inBox) << "text outside its box at " << x << ", " << y;
                ++inside;
            }
        EXPECT_GT(inside, 0) << "no text drawn";
    }
}

TEST_P(Win32PainterText, ScoreLabelsShowWhiteTextOnBlackAndTheScoreIsRightAligned)
{
    const int s = scale();
    Shot shot(s);
    shot.paint(boardScene());
    const auto v = layout::kScoreValue;
    const Bounds ink = shot.ink(v, colours::kBlack);
    ASSERT_FALSE(ink.empty()) << "no score drawn";
    EXPECT_GT(ink.left, (v.left + v.width / 2) * s) << "the score is not right-aligned";
    // The caption's white letters, on the left of their label.
    const auto c = layout::kScoreCaption;
    const Bounds caption = shot.ink(c, colours::kBlack);
    ASSERT_FALSE(caption.empty()) << "no caption drawn";
    EXPECT_LT(caption.left, (c.left + c.width / 4) * s);
    EXPECT_TRUE(shot.has(colours::kWhite));
}

// ------------------------------------------------------------ the title panel

class Win32PainterTitle : public AtScale {};
INSTANTIATE_TEST_SUITE_P(Scales, Win32PainterTitle, testing::Values(1, 2, 3), scaleName);

Scene titleScene()
{
    Scene scene;
    drawTitleScreen(scene.title());
    return scene;
}

TEST_P(Win32PainterTitle, CoversTheWholeWindowWithItsTextsAndNothingOfTheBoard)
{
    Shot shot(scale());
    shot.paint(titleScene());
    EXPECT_FALSE(shot.has(colours::kBlue)) << "the cursor shows through";
    EXPECT_FALSE(shot.has(colours::kTileBorder)) << "a tile shows through";
    EXPECT_FALSE(shot.has(colours::kGrey)) << "the pole or the panel's border shows";
    EXPECT_TRUE(shot.has(colours::kNamePink));
    EXPECT_TRUE(shot.has(colours::kShadow));
    EXPECT_TRUE(shot.has(colours::kWhite));
}

// Each device pixel all letter or all background: no smoothed edge mixes
// the name with its shadow or the background.
TEST_P(Win32PainterTitle, LettersAreHardEdgedInTheirExactColours)
{
    Shot shot(scale());
    shot.paint(titleScene());
    std::set<std::uint32_t> seen;
    for (int y = 0; y < shot.surface.height(); ++y)
        for (int x = 0; x < shot.surface.width(); ++x)
            seen.insert(shot.device(x, y));
    EXPECT_EQ(seen, (std::set<std::uint32_t>{pack(colours::kBlack), pack(colours::kNamePink),
                                             pack(colours::kShadow), pack(colours::kWhite)}));
}

// At a factor the offset is three blocks: on every one of the factor x
// factor grids of device pixels a block apart, it is exactly three.
TEST_P(Win32PainterTitle, ShadowShowsExactlyThreeBlocksBelowAndRightOfTheName)
{
    const int s = scale();
    Shot shot(s);
    shot.paint(titleScene());
    int shadowPixels = 0;
    for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx) {
            const auto shadow =
                test::checkNameShadow([&](int x, int y) { return unpack(shot.device(x * s + dx, y * s + dy)); },
                                      layout::kClientWidth, layout::kClientHeight);
            EXPECT_EQ(shadow.misplaced, 0) << "on the grid at " << dx << ", " << dy;
            shadowPixels += shadow.shadowPixels;
        }
    EXPECT_GT(shadowPixels, 50 * s * s);
}

// The name and its shadow stand whole inside the window: their ink ends
// short of the right edge, so no letter is cut.
TEST_P(Win32PainterTitle, NameAndShadowEndInsideTheWindow)
{
    const int s = scale();
    Shot shot(s);
    shot.paint(titleScene());
    int right = -1;
    for (int y = 0; y < shot.surface.height(); ++y)
        for (int x = 0; x < shot.surface.width(); ++x)
            if (shot.device(x, y) == pack(colours::kNamePink) || shot.device(x, y) == pack(colours::kShadow))
                right = std::max(right, x);
    ASSERT_GE(right, 0) << "no name drawn";
    EXPECT_LE(right, (layout::kClientWidth - 8) * s - 1) << "the name reaches the right edge";
}

// One painter paints every frame: what a paint leaves in the device context
// (a clip, a font, an alignment) or in its fonts must not show in the next.
TEST_P(Win32PainterTitle, PaintingAgainThroughTheSamePainterGivesTheSamePicture)
{
    Scene scene = titleScene();
    Shot first(scale());
    first.paint(scene);

    Shot shot(scale());
    shot.paint(scene);
    scene.title().setVisible(false);
    scene.setTileColour(tileIndex(1, 1), colours::kRed);
    shot.paint(scene);
    scene.setTileColour(tileIndex(1, 1), colours::kBlack);
    scene.title().setVisible(true);
    shot.paint(scene);
    for (int y = 0; y < shot.surface.height(); ++y)
        for (int x = 0; x < shot.surface.width(); ++x)
            ASSERT_EQ(shot.device(x, y), first.device(x, y)) << "shown again, differs at " << x << ", " << y;

    // Drawn again from a cleared panel: no letter is painted twice over itself.
    drawTitleScreen(scene.title());
    shot.paint(scene);
    for (int y = 0; y < shot.surface.height(); ++y)
        for (int x = 0; x < shot.surface.width(); ++x)
            ASSERT_EQ(shot.device(x, y), first.device(x, y)) << "redrawn, differs at " << x << ", " << y;
}

// Only what lies inside the clip is painted, exactly as it is painted
// unclipped; and the clip ends with the text.
TEST_P(Win32PainterTitle, TextAtPaintsOnlyInsideItsClipAndLeavesNoClipBehind)
{
    const int s = scale();
    const Font font{Face::Title, layout::pointsToPixels(10)};
    const layout::Rect clip{30, 22, 25, 7};
    Shot clipped(s);
    Shot whole(s);
    for (Shot* shot : {&clipped, &whole})
        shot->painter.fill(kWholeWindow, colours::kRed);
    clipped.painter.textAt("HHHHHHHH", font, colours::kWhite, 20, 20, clip);
    whole.painter.textAt("HHHHHHHH", font, colours::kWhite, 20, 20, kWholeWindow);
    GdiFlush();
    int inside = 0, outside = 0;
    for (int y = 0; y < clipped.surface.height(); ++y)
        for (int x = 0; x < clipped.surface.width(); ++x) {
            const bool inClip = x >= clip.left * s && x < (clip.left + clip.width) * s && y >= clip.top * s &&
                                y < (clip.top + clip.height) * s;
            const bool letter = whole.device(x, y) == pack(colours::kWhite);
            (inClip ? inside : outside) += letter;
            ASSERT_EQ(clipped.device(x, y), inClip ? whole.device(x, y) : pack(colours::kRed))
                << "at " << x << ", " << y;
        }
    // The clip cuts through the letters, so both sides are tested.
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);

    clipped.painter.fill(kWholeWindow, colours::kBlue);
    GdiFlush();
    for (int y = 0; y < clipped.surface.height(); ++y)
        for (int x = 0; x < clipped.surface.width(); ++x)
            ASSERT_EQ(clipped.device(x, y), pack(colours::kBlue)) << "still clipped at " << x << ", " << y;
}

// ------------------------------------------------------------ a picture box

class Win32PainterPictureBox : public AtScale {};
INSTANTIATE_TEST_SUITE_P(Scales, Win32PainterPictureBox, testing::Values(1, 2, 3), scaleName);

TEST_P(Win32PainterPictureBox, BackColourErasesAndTextGoesOnTopOfItsCellTransparently)
{
    const int s = scale();
    PictureBox box;
    box.setPanelHeight(60);
    box.setPanelWidth(100);
    box.movePanel(0, 0);
    box.setBackColour(colours::kRed);
    box.setFontPoints(10);
    box.setTextColour(colours::kWhite);
    box.setDrawingPosition(10, 20);
    box.drawText("HHH");

    Shot shot(s);
    box.paint(shot.painter);
    GdiFlush();
    std::set<std::uint32_t> inside;
    int topInk = INT_MAX;
    for (int y = 1 * s; y < 59 * s; ++y)
        for (int x = 1 * s; x < 99 * s; ++x) {
            inside.insert(shot.device(x, y));
            if (shot.device(x, y) == pack(colours::kWhite))
                topInk = std::min(topInk, y);
        }
    // Hard-edged letters on the untouched background, nothing else.
    EXPECT_EQ(inside, (std::set<std::uint32_t>{pack(colours::kRed), pack(colours::kWhite)}));
    // The position is the top of the character cell: a capital's ink starts
    // a little below it (panel border 1 + position 20), never above.
    EXPECT_GE(topInk, 21 * s);
    EXPECT_LE(topInk, (21 + 6) * s);

    box.setBackColour(colours::kBlack);
    box.paint(shot.painter);
    GdiFlush();
    for (int y = 1; y < 59; ++y)
        for (int x = 1; x < 99; ++x)
            ASSERT_EQ(shot.at(x, y), pack(colours::kBlack)) << "left after the erase at " << x << ", " << y;
    EXPECT_EQ(shot.at(0, 0), pack(colours::kGrey)) << "the panel's border";
}

// What the panel holds beyond the window's edge comes into view when the
// panel moves, and what a shrink cut off stays cut when it grows again: each
// way round, the same picture as a panel that was drawn where it ends up.
TEST_P(Win32PainterPictureBox, KeepsWhatLiesPastTheWindowAndLosesWhatAShrinkCutOff)
{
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
        PictureBox history;
        PictureBox direct;
        c.history(history);
        c.direct(direct);
        Shot a(scale());
        Shot b(scale());
        history.paint(a.painter);
        direct.paint(b.painter);
        GdiFlush();
        ASSERT_TRUE(a.has(colours::kWhite)) << "no text in view";
        for (int y = 0; y < a.surface.height(); ++y)
            for (int x = 0; x < a.surface.width(); ++x)
                ASSERT_EQ(a.device(x, y), b.device(x, y)) << "at " << x << ", " << y;
    }
}

} // namespace
} // namespace snoutsum::win32
