// The window at a whole scale factor (SNOUTSUM_TEST_SCALE, 2 or 3), drawn
// offscreen: the layout stays 233 x 184, every layout pixel becomes an exact
// block of device pixels (sprite, tile borders, pole), the texts are drawn at
// the finer resolution rather than blown up and stay in their boxes, and the
// painter's picture covers the whole window one pixel to one device pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QSet>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "host/qt/form1.h"
#include "host/qt/qt_host.h"
#include "host/qt/qt_painter.h"
#include "host/qt/scaling.h"
#include "rules/game.h"
#include "screen/art/pictures.h"
#include "screen/colours.h"
#include "screen/layout.h"
#include "tests/window/window_rig.h"

using namespace snoutsum;
using namespace snoutsum::qt;
using snoutsum::test::rgb;
using snoutsum::test::Window;

namespace {

int gScale = 0;

// The one colour of the block of device pixels behind layout pixel (x, y),
// or no value when the block is not of one colour.
std::optional<QRgb> block(const QImage& img, int x, int y)
{
    const QRgb first = img.pixel(x * gScale, y * gScale);
    for (int dy = 0; dy < gScale; ++dy)
        for (int dx = 0; dx < gScale; ++dx)
            if (img.pixel(x * gScale + dx, y * gScale + dy) != first)
                return std::nullopt;
    return first;
}

TEST(Scaled, WindowKeepsItsLayoutSizeAndGetsScaleTimesTheDevicePixels)
{
    Window w;
    EXPECT_EQ(w.form.size(), QSize(layout::kClientWidth, layout::kClientHeight));
    EXPECT_EQ(w.form.devicePixelRatioF(), gScale);
    EXPECT_EQ(w.grab().size(), QSize(layout::kClientWidth * gScale, layout::kClientHeight * gScale));
}

TEST(Scaled, SpriteIsTheArtInHardEdgedBlocks)
{
    Window w;
    w.press(Qt::Key_Space);
    const QImage img = w.grab();
    const Picture& hog = hogPicture();
    for (int y = 0; y < hog.height; ++y)
        for (int x = 0; x < hog.width; ++x) {
            const auto b = block(img, layout::kHogAtStart.left + x, layout::kHogAtStart.top + y);
            ASSERT_TRUE(b.has_value()) << "sprite pixel " << x << ", " << y << " is not one block";
            ASSERT_EQ(*b, rgb(hog.at(x, y))) << "sprite pixel " << x << ", " << y;
        }
}

// Tile borders, shared lines included, and the pole's edges fall on whole
// device pixels: every block along them is one colour, the right one, and
// its neighbours are untouched.
TEST(Scaled, BorderLinesAndThePoleLandOnWholeDevicePixels)
{
    Window w;
    w.press(Qt::Key_Space);
    const QImage img = w.grab();
    const QRgb border = rgb(colours::kTileBorder);
    for (const int x : {8, 40, 72, 104, 136})
        for (int y = 17; y <= 175; ++y)
            ASSERT_EQ(block(img, x, y), border) << "border column " << x << " at y " << y;
    for (const int y : {16, 48, 80, 112, 144, 176})
        for (int x = 9; x <= 135; ++x)
            ASSERT_EQ(block(img, x, y), border) << "border row " << y << " at x " << x;
    // Inside a tile, next to the line: its background, whole.
    EXPECT_EQ(block(img, 41, 20), rgb(colours::kBlack));
    EXPECT_EQ(block(img, 39, 20), rgb(colours::kBlack));
    for (int y = 18; y < 144; ++y) {
        ASSERT_EQ(block(img, 137, y), rgb(colours::kBlack)) << "left of the pole at y " << y;
        for (int x = 138; x <= 142; ++x)
            ASSERT_EQ(block(img, x, y), rgb(colours::kGrey)) << "pole at " << x << ", " << y;
        ASSERT_EQ(block(img, 143, y), rgb(colours::kBlack)) << "right of the pole at y " << y;
    }
}

TEST(Scaled, TitleTextIsDrawnAtTheFinerResolutionWithHardEdges)
{
    Window w;
    const QImage img = w.grab();
    // Hard-edged: nothing but the panel's colours, no blended edge pixels.
    const QSet<QRgb> allowed{rgb(colours::kBlack), rgb(colours::kNamePink), rgb(colours::kShadow),
                             rgb(colours::kWhite)};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_TRUE(allowed.contains(img.pixel(x, y)))
                << "blended pixel at " << x << ", " << y << ": " << std::hex << img.pixel(x, y);
    // Finer than the layout: some letter edge runs through the middle of a
    // layout pixel's block, which a picture merely blown up never does.
    int splitBlocks = 0;
    for (int y = 0; y < layout::kClientHeight; ++y)
        for (int x = 0; x < layout::kClientWidth; ++x)
            splitBlocks += !block(img, x, y).has_value();
    EXPECT_GT(splitBlocks, 100);
}

// The window is the painter's picture of the scene, all of it, each picture
// pixel on one device pixel: nothing of the window's own background shows
// anywhere, and nothing is stretched or shifted on the way.
TEST(Scaled, WholeWindowIsTheScenesPictureOnePixelToOne)
{
    Window w;
    w.press(Qt::Key_Space);
    QPalette palette = w.form.palette();
    const QRgb unpainted = qRgb(255, 0, 255);
    palette.setColor(QPalette::Window, QColor::fromRgb(unpainted));
    w.form.setPalette(palette);
    const QImage img = w.grab();
    int shown = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            shown += img.pixel(x, y) == unpainted;
    EXPECT_EQ(shown, 0) << "the window's background shows through";

    QtPainter painter;
    const QImage& picture = painter.paintScene(w.form.scene(), gScale);
    EXPECT_EQ(picture.size(), QSize(layout::kClientWidth * gScale, layout::kClientHeight * gScale));
    EXPECT_EQ(picture.devicePixelRatio(), gScale);
    EXPECT_EQ(img, picture.convertToFormat(QImage::Format_RGB32));
}

// The device pixels of a layout rectangle, less a margin of layout pixels.
QRect devicePixels(const layout::Rect& r, int margin = 0)
{
    return QRect((r.left + margin) * gScale, (r.top + margin) * gScale, (r.width - 2 * margin) * gScale,
                 (r.height - 2 * margin) * gScale);
}

// The smallest rectangle holding every pixel of an area that is not its
// background colour; null if there is none.
QRect inkBounds(const QImage& img, const QRect& area, QRgb background)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Each tile's digit and the score labels' words drawn in fonts scaled with
// the window: as tall against their box as at scale 1 (a font left at its
// layout size would come out a scale-th of it), placed in their boxes as the
// labels align them, their ink never reaching a box's edge.
TEST(Scaled, TextsAreScaledWithTheWindowAndStayInTheirBoxes)
{
    Window w;
    w.press(Qt::Key_Space);
    const QImage img = w.grab();
    const int slack = 3 * gScale; // how far a glyph's ink may sit off its box's middle
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) {
            SCOPED_TRACE(testing::Message() << "tile " << c << "," << r);
            const layout::Rect tile = layout::tileRect(c, r);
            const QRect inside = devicePixels(tile, 1);
            const QRgb background = img.pixel(inside.topLeft());
            const QRect ink = inkBounds(img, inside, background);
            ASSERT_FALSE(ink.isNull()) << "no digit";
            EXPECT_TRUE(inside.adjusted(1, 1, -1, -1).contains(ink)) << "the digit touches the border";
            EXPECT_LE(std::abs(ink.center().x() - inside.center().x()), slack);
            EXPECT_LE(std::abs(ink.center().y() - inside.center().y()), slack);
            // A digit of the 27-pixel face is about 19 pixels tall.
            EXPECT_GE(ink.height(), 14 * gScale);
            EXPECT_LE(ink.height(), 27 * gScale);
        }
    const QRgb black = qRgb(0, 0, 0);
    const QRect value = devicePixels(layout::kScoreValue);
    const QRect valueInk = inkBounds(img, value, black);
    ASSERT_FALSE(valueInk.isNull()) << "no score";
    EXPECT_TRUE(value.contains(valueInk));
    EXPECT_LE(value.right() - valueInk.right(), slack) << "the score is not right-aligned";
    EXPECT_LE(std::abs(valueInk.center().y() - value.center().y()), slack);
    EXPECT_GE(valueInk.height(), 6 * gScale);

    const QRect caption = devicePixels(layout::kScoreCaption);
    const QRect captionInk = inkBounds(img, caption, black);
    ASSERT_FALSE(captionInk.isNull()) << "no caption";
    EXPECT_TRUE(caption.contains(captionInk));
    EXPECT_LE(captionInk.left() - caption.left(), slack) << "the caption is not left-aligned";
    EXPECT_LE(std::abs(captionInk.center().y() - caption.center().y()), slack);
    EXPECT_GE(captionInk.width(), 30 * gScale) << "SCORE is drawn smaller than the window";
}

} // namespace

int main(int argc, char** argv)
{
    const char* scale = std::getenv("SNOUTSUM_TEST_SCALE");
    gScale = scale ? std::atoi(scale) : 0;
    if (gScale < 2) {
        std::fprintf(stderr, "scaled_window_tests: set SNOUTSUM_TEST_SCALE to 2 or more\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qt::chooseScaleFactor(gScale);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
