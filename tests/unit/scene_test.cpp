// What the window shows, as every host paints it: the window at creation,
// the back-to-front order, the shared border lines, the pole and the pig,
// and the title panel's persistent drawing. Painted through a painter that
// rasterises fills and pictures into layout pixels and logs texts, so the
// checks hold for every host; each host's own tests hold what its painter
// adds (scaling, letters).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_base.h"
#include "screen/art/pictures.h"
#include "screen/colours.h"
#include "screen/layout.h"
#include "screen/scene.h"
#include "screen/title_screen.h"
#include "tests/shared/own_scene.h"

namespace snoutsum {
namespace {

struct LoggedText {
    std::string text;
    Font font;
    Rgb colour;
    layout::Rect box; // textInBox: the box; textAt: x, y and 0 x 0
    layout::Rect clip;
    bool hardEdged;
    bool operator==(const LoggedText&) const = default;
};

// Layout pixels with room around the window, so that whatever is painted
// past its edges shows as a fault rather than vanishing. Letters are not
// rasterised: they are each host's own, and logged here instead.
class RasterPainter : public Painter {
public:
    static constexpr int kMargin = 300;
    static constexpr int kWidth = layout::kClientWidth + 2 * kMargin;
    static constexpr int kHeight = layout::kClientHeight + 2 * kMargin;
    static constexpr Rgb kUnpainted{1, 2, 3};

    std::vector<Rgb> pixels = std::vector<Rgb>(kWidth * kHeight, kUnpainted);
    std::vector<LoggedText> texts;

    Rgb at(int x, int y) const
    {
        return pixels.at(static_cast<std::size_t>((y + kMargin) * kWidth + x + kMargin));
    }

    void fill(const layout::Rect& r, Rgb colour) override
    {
        for (int y = r.top; y < r.top + r.height; ++y)
            for (int x = r.left; x < r.left + r.width; ++x)
                set(x, y, colour);
    }
    void textInBox(std::string_view text, const Font& font, Rgb colour, const layout::Rect& box, Align) override
    {
        texts.push_back({std::string(text), font, colour, box, {}, false});
    }
    void textAt(std::string_view text, const Font& font, Rgb colour, int x, int y,
                const layout::Rect& clip) override
    {
        texts.push_back({std::string(text), font, colour, {x, y, 0, 0}, clip, true});
    }
    void picture(const Picture& p, int left, int top) override
    {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                set(left + x, top + y, p.at(x, y));
    }

private:
    void set(int x, int y, Rgb c)
    {
        if (x < -kMargin || y < -kMargin || x >= kWidth - kMargin || y >= kHeight - kMargin)
            return;
        pixels[static_cast<std::size_t>((y + kMargin) * kWidth + x + kMargin)] = c;
    }
};

RasterPainter painted(const Scene& scene)
{
    RasterPainter p;
    scene.paint(p);
    return p;
}

// The board as it shows once play starts: the title hidden, every tile
// given a digit.
Scene boardScene()
{
    Scene scene;
    scene.title().setVisible(false);
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r)
            scene.setTileText(tileIndex(c, r), std::to_string(r));
    return scene;
}

TEST(Scene, StartsAsTheWindowIsCreated)
{
    const Scene scene;
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) {
            const bool cursor = c == 3 && (r == 4 || r == 5);
            EXPECT_EQ(scene.tileColour(tileIndex(c, r)), cursor ? colours::kBlue : colours::kBlack)
                << "tile " << c << "," << r;
        }
    EXPECT_EQ(scene.scoreText(), "0");
    EXPECT_EQ(scene.hog(), (layout::Point{140, 144}));
    EXPECT_TRUE(scene.title().visible());
    EXPECT_EQ(scene.title().bounds(), (layout::Rect{168, 64, 41, 33}));
    EXPECT_TRUE(scene.title().drawn().empty());
}

TEST(Scene, PaintsEveryPixelOfTheWindowAndNothingOutsideIt)
{
    for (const bool titleShown : {false, true}) {
        Scene scene = boardScene();
        if (titleShown)
            drawTitleScreen(scene.title());
        scene.title().setVisible(titleShown);
        const RasterPainter p = painted(scene);
        int unpainted = 0;
        for (int y = 0; y < layout::kClientHeight; ++y)
            for (int x = 0; x < layout::kClientWidth; ++x)
                unpainted += p.at(x, y) == RasterPainter::kUnpainted;
        EXPECT_EQ(unpainted, 0) << "title shown: " << titleShown;
        if (titleShown)
            continue; // the title panel alone may reach past the window
        for (const auto& [x, y] : {std::pair{-1, -1}, {233, 0}, {0, 184}, {233, 184}})
            EXPECT_EQ(p.at(x, y), RasterPainter::kUnpainted) << x << "," << y;
    }
}

TEST(Scene, TilesStandOnA32PixelPitchAndShareOneBorderLine)
{
    Scene scene = boardScene();
    scene.setTileColour(tileIndex(1, 1), colours::kRed);
    scene.setTileColour(tileIndex(2, 1), colours::kBlue);
    const RasterPainter p = painted(scene);
    // Tile (1,1) covers x 8 to 40, tile (2,1) x 40 to 72: column 40 is the
    // line they share, border-coloured, with each tile's colour either side.
    EXPECT_EQ(p.at(8, 20), colours::kTileBorder);
    EXPECT_EQ(p.at(9, 20), colours::kRed);
    EXPECT_EQ(p.at(39, 20), colours::kRed);
    EXPECT_EQ(p.at(40, 20), colours::kTileBorder);
    EXPECT_EQ(p.at(41, 20), colours::kBlue);
    EXPECT_EQ(p.at(71, 20), colours::kBlue);
    // Row lines are shared the same way: 16 is the top edge, 48 between rows.
    EXPECT_EQ(p.at(20, 16), colours::kTileBorder);
    EXPECT_EQ(p.at(20, 47), colours::kRed);
    EXPECT_EQ(p.at(20, 48), colours::kTileBorder);
    EXPECT_EQ(p.at(20, 49), colours::kBlack);
    // The board ends at x 136 and y 176 inclusive.
    EXPECT_EQ(p.at(136, 176), colours::kTileBorder);
    EXPECT_EQ(p.at(137, 100), colours::kBlack);
    EXPECT_EQ(p.at(100, 177), colours::kBlack);
}

TEST(Scene, DrawsEachTileDigitAndTheScoreInTheirBoxes)
{
    Scene scene = boardScene();
    scene.setScoreText("12");
    const RasterPainter p = painted(scene);
    const Font tileFont{Face::Tile, 27};
    const Font scoreFont{Face::Tile, 12};
    std::vector<LoggedText> expected;
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r)
            expected.push_back({std::to_string(r), tileFont, colours::kWhite, layout::tileRect(c, r), {}, false});
    expected.push_back({"12", scoreFont, colours::kWhite, {184, 32, 33, 17}, {}, false});
    expected.push_back({"SCORE", scoreFont, colours::kWhite, {184, 16, 41, 17}, {}, false});
    EXPECT_EQ(p.texts, expected);
}

TEST(Scene, ThePoleIsFivePixelsWideOn140AndThePigCoversItsFoot)
{
    const RasterPainter p = painted(boardScene());
    for (int x = 138; x <= 142; ++x) {
        EXPECT_EQ(p.at(x, 18), colours::kGrey) << x;
        EXPECT_EQ(p.at(x, 143), colours::kGrey) << x;
    }
    EXPECT_EQ(p.at(137, 100), colours::kBlack);
    EXPECT_EQ(p.at(143, 100), colours::kBlack);
    EXPECT_EQ(p.at(140, 17), colours::kBlack);
    // From y 144 the pig, opaque, hides the pole down to its lower end.
    const Picture& hog = hogPicture();
    for (int y = 144; y <= 175; ++y)
        for (int x = 140; x <= 171; ++x)
            ASSERT_EQ(p.at(x, y), hog.at(x - 140, y - 144)) << x << "," << y;
}

TEST(Scene, ThePigMovesAndLiesInFrontOfThePole)
{
    Scene scene = boardScene();
    scene.moveHog(138, 10);
    const RasterPainter p = painted(scene);
    const Picture& hog = hogPicture();
    // Over the pole's top end, and above it where the pole does not reach.
    for (const auto& [x, y] : {std::pair{138, 18}, {142, 30}, {169, 41}, {140, 10}})
        EXPECT_EQ(p.at(x, y), hog.at(x - 138, y - 10)) << x << "," << y;
    // Where it was, the pole shows again.
    EXPECT_EQ(p.at(140, 170), colours::kGrey);
}

TEST(Scene, TheTitleScreenHidesEverythingElse)
{
    Scene scene = boardScene();
    scene.setTileColour(tileIndex(1, 1), colours::kRed);
    scene.title().setVisible(true);
    drawTitleScreen(scene.title());
    const RasterPainter p = painted(scene);
    for (int y = 0; y < layout::kClientHeight; ++y)
        for (int x = 0; x < layout::kClientWidth; ++x)
            ASSERT_EQ(p.at(x, y), colours::kBlack) << x << "," << y;
    // Its nine texts, hard-edged, in the panel's own face, each clipped to
    // the panel's drawing area: 508 x 358 from the window's corner.
    ASSERT_EQ(p.texts.size(), 9u + 22u) << "the board's 22 texts come first";
    for (std::size_t i = 22; i < p.texts.size(); ++i) {
        const LoggedText& t = p.texts[i];
        EXPECT_TRUE(t.hardEdged);
        EXPECT_EQ(t.font.face, Face::Title);
        EXPECT_EQ(t.clip, (layout::Rect{0, 0, 508, 358}));
    }
    // Drawing positions are in the drawing area, inside the border at -1, -1.
    EXPECT_EQ(p.texts[22].box, (layout::Rect{20, 13, 0, 0}));
    EXPECT_EQ(p.texts[22].font, (Font{Face::Title, 47, true, true}));
    EXPECT_EQ(p.texts[23].colour, colours::kNamePink);
    EXPECT_EQ(p.texts[24].font, (Font{Face::Title, 13, false, false}));
}

TEST(Scene, TheTitlePanelAtCreationShowsItsBorderAndBackgroundInFrontOfThePig)
{
    const RasterPainter p = painted(Scene());
    // 41 x 33 at 168, 64: a grey one-pixel border round black.
    EXPECT_EQ(p.at(168, 64), colours::kGrey);
    EXPECT_EQ(p.at(208, 96), colours::kGrey);
    EXPECT_EQ(p.at(169, 65), colours::kBlack);
    EXPECT_EQ(p.at(207, 95), colours::kBlack);
    EXPECT_EQ(p.at(209, 70), colours::kBlack) << "the window beside it";
}

// The panel's persistent drawing: what is drawn stays until the background
// is set again, survives hiding, and a panel made smaller loses for good
// what lay past its new edge.
TEST(PictureBox, KeepsItsDrawingUntilItsBackgroundIsSetAgain)
{
    PictureBox panel;
    panel.setDrawingPosition(5, 6);
    panel.setTextColour(colours::kRed);
    panel.setFontPoints(35);
    panel.setBold(true);
    panel.drawText("a");
    panel.setVisible(false);
    panel.setVisible(true);
    ASSERT_EQ(panel.drawn().size(), 1u);
    EXPECT_EQ(panel.drawn()[0],
              (PictureBox::DrawnText{"a", Font{Face::Title, 47, true, false}, colours::kRed, 5, 6, 39, 31}));
    panel.setBackColour(colours::kBlue);
    EXPECT_TRUE(panel.drawn().empty());
    EXPECT_EQ(panel.backColour(), colours::kBlue);
}

TEST(PictureBox, ShrinkingCutsOffDrawingForGoodAndGrowingShowsBackground)
{
    PictureBox panel;
    panel.drawText("a"); // drawn on the 39 x 31 drawing area of a new panel
    panel.setPanelWidth(11);
    panel.setPanelHeight(500);
    panel.setPanelWidth(500);
    panel.movePanel(0, 0);
    ASSERT_EQ(panel.drawn().size(), 1u);
    EXPECT_EQ(panel.drawn()[0].clipWidth, 9);
    EXPECT_EQ(panel.drawn()[0].clipHeight, 31);
    RasterPainter p;
    panel.paint(p);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0].clip, (layout::Rect{1, 1, 9, 31}));
    EXPECT_EQ(p.at(300, 300), colours::kBlack) << "the grown part shows the background";
}

TEST(PictureBox, PaintsNothingWhileHidden)
{
    PictureBox panel;
    panel.drawText("a");
    panel.setVisible(false);
    RasterPainter p;
    panel.paint(p);
    EXPECT_TRUE(p.texts.empty());
    EXPECT_EQ(p.at(170, 70), RasterPainter::kUnpainted);
}

// The host base: each change the rules make goes into the scene, and the
// host hears of each so it can paint, and of a new score so it can tell a
// screen reader.
class SceneHost : private test::OwnScene, public HostBase {
public:
    SceneHost() : HostBase(ownScene) {}
    int changes = 0;
    int scoreChanges = 0;

private:
    void sceneChanged() override { ++changes; }
    void scoreChanged() override { ++scoreChanges; }
    void scheduleWake(std::optional<Duration>) override {}
    MessageEnd openMessage(const std::string&, const std::string&) override { return MessageEnd::Dismissed; }
};

// One change of each kind the window shows, the score among them.
void changeEachPart(SceneHost& host)
{
    host.setTileText(11, "4");
    host.setTileColour(12, TileColour::Red);
    host.setScoreText("7");
    host.moveSprite(138, 99);
    host.setTitleVisible(false);
}

TEST(HostBaseScene, PutsEveryChangeIntoTheSceneAndAsksForAPaint)
{
    SceneHost host;
    changeEachPart(host);
    EXPECT_EQ(host.changes, 5);
    EXPECT_EQ(host.scoreChanges, 1);
    const Scene& s = host.scene();
    EXPECT_EQ(s.tileText(11), "4");
    EXPECT_EQ(s.tileColour(12), colours::kRed);
    EXPECT_EQ(s.scoreText(), "7");
    EXPECT_EQ(s.hog(), (layout::Point{138, 99}));
    EXPECT_FALSE(s.title().visible());
    host.drawTitle();
    EXPECT_EQ(host.changes, 6);
    EXPECT_EQ(s.title().drawn().size(), 9u);
    EXPECT_EQ(s.title().bounds(), (layout::Rect{-1, -1, 510, 360}));
}

// The climb writes the score and the pig's place on every tick, mostly as
// they already are: those ask for no paint, so a window paints only when
// what it shows changes, and a screen reader hears only of a new score.
TEST(HostBaseScene, AChangeThatLeavesTheWindowAsItWasAsksForNoPaint)
{
    SceneHost host;
    changeEachPart(host);
    const int before = host.changes;
    changeEachPart(host);
    EXPECT_EQ(host.changes, before);
    EXPECT_EQ(host.scoreChanges, 1);
    host.moveSprite(138, 98);
    EXPECT_EQ(host.changes, before + 1);
    EXPECT_EQ(host.scoreChanges, 1);
    host.setScoreText("8");
    EXPECT_EQ(host.changes, before + 2);
    EXPECT_EQ(host.scoreChanges, 2);
}

} // namespace
} // namespace snoutsum
