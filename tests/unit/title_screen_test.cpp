// The title screen as a sequence of panel operations: what is drawn, where,
// in which size, style and colour, and in which order. The pixels are checked
// again through the Qt window in the window tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/title_panel.h"
#include "screen/title_screen.h"

namespace snoutsum {
namespace {

std::string rgbText(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

class RecordingPanel : public TitlePanel {
public:
    std::vector<std::string> log;

    void setPanelHeight(int h) override { log.push_back("height " + std::to_string(h)); }
    void setPanelWidth(int w) override { log.push_back("width " + std::to_string(w)); }
    void movePanel(int left, int top) override
    {
        log.push_back("move " + std::to_string(left) + " " + std::to_string(top));
    }
    void setBackColour(Rgb c) override { log.push_back("back " + rgbText(c)); }
    void setFontPoints(double points) override { log.push_back("points " + std::to_string(points)); }
    void setBold(bool on) override { log.push_back(on ? "bold on" : "bold off"); }
    void setItalic(bool on) override { log.push_back(on ? "italic on" : "italic off"); }
    void setTextColour(Rgb c) override { log.push_back("colour " + rgbText(c)); }
    void setDrawingPosition(int x, int y) override
    {
        log.push_back("at " + std::to_string(x) + " " + std::to_string(y));
    }
    void drawText(const std::string& text) override { log.push_back("draw " + text); }
};

TEST(TitleScreen, DrawsTheNineTextsInOrderWithTheirPlacesSizesStylesAndColours)
{
    RecordingPanel panel;
    drawTitleScreen(panel);
    const std::vector<std::string> expected = {
        // Over the whole window, from a cleared black panel.
        "height 360",
        "width 510",
        "move -1 -1",
        "back 0,0,0",
        "points 35.000000",
        // The name, bold and italic: the shadow first, 3 pixels down and
        // right, then the front copy over it.
        "bold on",
        "italic on",
        "at 20 13",
        "colour 255,100,100",
        "draw Snoutsum",
        "at 17 10",
        "colour 255,181,183",
        "draw Snoutsum",
        // The rest regular, white, at 10 points.
        "bold off",
        "italic off",
        "colour 255,255,255",
        "points 10.000000",
        "at 60 65",
        "draw \uFF62\u2191\uFF63\uFF65\uFF65\uFF65up",
        "at 60 80",
        "draw \uFF62\u2193\uFF63\uFF65\uFF65\uFF65down",
        "at 60 95",
        "draw \uFF62\u2190\uFF63\uFF65\uFF65\uFF65left",
        "at 60 110",
        "draw \uFF62\u2192\uFF63\uFF65\uFF65\uFF65right",
        "at 60 125",
        "draw \uFF62z\uFF63\uFF65\uFF65\uFF65exchange",
        "at 50 140",
        "draw push any key to start",
        "at 10 160",
    };
    ASSERT_EQ(panel.log.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(panel.log[i], expected[i]) << "operation " << i;
    // The credit line's words are the game's own; it is some non-empty text.
    EXPECT_EQ(panel.log.back().rfind("draw ", 0), 0u);
    EXPECT_GT(panel.log.back().size(), std::string("draw ").size());
}

TEST(TitleScreen, DrawsTheSameOperationsOnEveryRun)
{
    RecordingPanel first, again;
    drawTitleScreen(first);
    drawTitleScreen(again);
    EXPECT_EQ(first.log, again.log);
}

} // namespace
} // namespace snoutsum
