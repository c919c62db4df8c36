#pragma once
// What the window shows, for every host alike: the state of each control as
// the rules and the title screen leave it, from the window's creation on, and
// the one way of painting it, back to front, through a host's Painter. A
// host keeps no picture of its own: it paints the scene whenever the scene
// has changed or the window needs it.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "host/host_services.h"
#include "host/rgb.h"
#include "host/title_panel.h"
#include "screen/layout.h"
#include "screen/painter.h"

namespace snoutsum {

// Sets `field` to `value`; whether it was anything else before.
template <typename T> bool changeTo(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

// A picture box that keeps what is drawn on it: the title panel. It records
// its background and the texts drawn since the background was last set, so
// the picture stays while the panel is hidden or covered, and is painted
// afresh at any scale factor rather than stretched.
class PictureBox : public TitlePanel {
public:
    // As the window creates it: small, shown, black, white text at 10 points.
    PictureBox();

    void setPanelHeight(int height) override;
    void setPanelWidth(int width) override;
    void movePanel(int left, int top) override;
    void setBackColour(Rgb colour) override;
    void setFontPoints(double points) override;
    void setBold(bool on) override { font_.bold = on; }
    void setItalic(bool on) override { font_.italic = on; }
    void setTextColour(Rgb colour) override { textColour_ = colour; }
    void setDrawingPosition(int x, int y) override;
    void drawText(const std::string& text) override;

    bool visible() const { return visible_; }
    // Whether that changed anything.
    bool setVisible(bool on) { return changeTo(visible_, on); }
    // The outer rectangle, border included, in the window's layout pixels.
    layout::Rect bounds() const { return bounds_; }
    Rgb backColour() const { return backColour_; }

    // A text as drawn: where, in what and how much of the drawing area there
    // was to draw on then.
    struct DrawnText {
        std::string text;
        Font font;
        Rgb colour;
        int x, y; // the top-left corner of its line in the drawing area
        int clipWidth, clipHeight;

        bool operator==(const DrawnText&) const = default;
    };
    // Since the background was last set, oldest first.
    const std::vector<DrawnText>& drawn() const { return drawn_; }

    // Border, background and the texts, if shown.
    void paint(Painter& painter) const;

private:
    void resize(int width, int height);
    layout::Rect inner() const;

    layout::Rect bounds_;
    bool visible_ = true;
    Rgb backColour_;
    Rgb textColour_;
    Font font_;
    int x_ = 0, y_ = 0;
    std::vector<DrawnText> drawn_;
};

class Scene {
public:
    // The window as it is created, before Form_Load runs.
    Scene();

    // Each change says whether it changed anything: the climb writes the
    // same score and the same place of the pig on most ticks, and a window
    // need not paint again for those.

    // Label(index), 10 * column + row.
    bool setTileText(int index, std::string text);
    bool setTileColour(int index, Rgb colour);
    const std::string& tileText(int index) const { return tile(index).text; }
    Rgb tileColour(int index) const { return tile(index).colour; }

    // score(1); score(0) always reads layout::kScoreCaptionText.
    bool setScoreText(std::string text) { return changeTo(score_, std::move(text)); }
    const std::string& scoreText() const { return score_; }

    // hog's top-left corner.
    bool moveHog(int left, int top) { return changeTo(hog_, layout::Point{left, top}); }
    layout::Point hog() const { return hog_; }

    PictureBox& title() { return title_; }
    const PictureBox& title() const { return title_; }

    // The whole drawing area, back to front: the window's background, the
    // pole, the tiles, the score labels, the pig, and the title panel over
    // everything while it shows.
    void paint(Painter& painter) const;

private:
    struct Tile {
        std::string text;
        Rgb colour;
    };
    const Tile& tile(int index) const { return tiles_.at(static_cast<std::size_t>(index)); }
    Tile& tile(int index) { return tiles_.at(static_cast<std::size_t>(index)); }

    std::array<Tile, kTileSlots> tiles_{};
    std::string score_;
    layout::Point hog_;
    PictureBox title_;
};

// A one-pixel frame just inside the rectangle, as four strips, so that at any
// scale factor each border pixel is an exact block.
void paintFrame(Painter& painter, const layout::Rect& r, Rgb colour);

} // namespace snoutsum
