// The title screen as the panel receives it: which texts are drawn, where,
// in which size, style and colour, on a panel that covers the window and was
// cleared first. The pixels are checked again through each host's window.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/title_panel.h"
#include "screen/colours.h"
#include "screen/layout.h"
#include "screen/title_screen.h"

namespace snoutsum {
namespace {

// One text as it was drawn: with the state the panel had at that moment.
struct Drawn {
    std::string text;
    int x, y;
    double points;
    bool bold, italic;
    Rgb colour;
    bool operator==(const Drawn&) const = default;
};

void PrintTo(const Drawn& d, std::ostream* os)
{
    *os << "\"" << d.text << "\" at " << d.x << "," << d.y << " " << d.points << "pt" << (d.bold ? " bold" : "")
        << (d.italic ? " italic" : "") << " rgb " << d.colour.r << "," << d.colour.g << "," << d.colour.b;
}

// A panel that keeps its drawing state as a real one does, and records each
// text with that state. It starts in an odd state of its own, as if the last
// run had left it bold, italic, huge and green: the title must set
// everything it relies on.
class StatefulPanel : public TitlePanel {
public:
    int left = 200, top = 200, width = 10, height = 10;
    Rgb back{0, 255, 0};
    int clears = 0;
    int textsBeforeFirstClear = -1;
    std::vector<Drawn> drawn;

    void setPanelHeight(int h) override { height = h; }
    void setPanelWidth(int w) override { width = w; }
    void movePanel(int l, int t) override
    {
        left = l;
        top = t;
    }
    void setBackColour(Rgb c) override
    {
        back = c;
        if (clears++ == 0)
            textsBeforeFirstClear = static_cast<int>(drawn.size());
    }
    void setFontPoints(double p) override { points_ = p; }
    void setBold(bool on) override { bold_ = on; }
    void setItalic(bool on) override { italic_ = on; }
    void setTextColour(Rgb c) override { colour_ = c; }
    void setDrawingPosition(int x, int y) override
    {
        x_ = x;
        y_ = y;
    }
    void drawText(const std::string& text) override
    {
        drawn.push_back({text, x_, y_, points_, bold_, italic_, colour_});
    }

private:
    double points_ = 99;
    bool bold_ = true, italic_ = true;
    Rgb colour_{0, 255, 0};
    int x_ = -50, y_ = -50;
};

TEST(TitleScreen, DrawsTheNineTextsOfTheDesignInOrder)
{
    StatefulPanel panel;
    drawTitleScreen(panel);
    const Rgb shadow = colours::kShadow, pink = colours::kNamePink, white = colours::kWhite;
    const std::vector<Drawn> design = {
        {"Snoutsum", 20, 13, 35, true, true, shadow}, // the shadow copy first...
        {"Snoutsum", 17, 10, 35, true, true, pink},   // ...then the name 3 up and left
        {"\uFF62\u2191\uFF63\uFF65\uFF65\uFF65up", 60, 65, 10, false, false, white},
        {"\uFF62\u2193\uFF63\uFF65\uFF65\uFF65down", 60, 80, 10, false, false, white},
        {"\uFF62\u2190\uFF63\uFF65\uFF65\uFF65left", 60, 95, 10, false, false, white},
        {"\uFF62\u2192\uFF63\uFF65\uFF65\uFF65right", 60, 110, 10, false, false, white},
        {"\uFF62z\uFF63\uFF65\uFF65\uFF65exchange", 60, 125, 10, false, false, white},
        {"push any key to start", 50, 140, 10, false, false, white},
    };
    ASSERT_EQ(panel.drawn.size(), design.size() + 1);
    for (std::size_t i = 0; i < design.size(); ++i)
        EXPECT_EQ(panel.drawn[i], design[i]) << "text " << i + 1;
    // The credit line: its words are the game's own, its place and style the design's.
    Drawn credit = panel.drawn.back();
    EXPECT_FALSE(credit.text.empty());
    credit.text.clear();
    EXPECT_EQ(credit, (Drawn{"", 10, 160, 10, false, false, white}));
}

TEST(TitleScreen, CoversTheWholeWindowWithAPanelClearedToBlackBeforeAnyText)
{
    StatefulPanel panel;
    drawTitleScreen(panel);
    // The panel's drawing area, inside its one-pixel border, holds the window's.
    EXPECT_LE(panel.left + layout::kTitleBorder, 0);
    EXPECT_LE(panel.top + layout::kTitleBorder, 0);
    EXPECT_GE(panel.left + panel.width - layout::kTitleBorder, layout::kClientWidth);
    EXPECT_GE(panel.top + panel.height - layout::kTitleBorder, layout::kClientHeight);
    EXPECT_EQ(panel.clears, 1);
    EXPECT_EQ(panel.textsBeforeFirstClear, 0) << "text drawn before the panel was cleared";
    EXPECT_EQ(panel.back, colours::kBlack);
}

} // namespace
} // namespace snoutsum
