#include "host/win32/picture_box.h"

#include <algorithm>

#include "host/win32/wide_text.h"
#include "screen/colours.h"
#include "screen/layout.h"

namespace snoutsum {

PictureBox::PictureBox(std::wstring face) :
    face_(std::move(face)), left_(layout::kTitleAtStart.left), top_(layout::kTitleAtStart.top), width_(0),
    height_(0), back_(colours::kBlack), text_(colours::kWhite), fontPixels_(layout::pointsToPixels(10))
{
    resize(layout::kTitleAtStart.width, layout::kTitleAtStart.height);
}

int PictureBox::innerWidth() const { return std::max(1, width_ - 2 * layout::kTitleBorder); }
int PictureBox::innerHeight() const { return std::max(1, height_ - 2 * layout::kTitleBorder); }

// The drawing area lies inside the border. Growing shows the background in
// the new part; shrinking cuts off what lay beyond the new edge, for good.
void PictureBox::resize(int width, int height)
{
    width_ = width;
    height_ = height;
    for (DrawnText& t : drawn_) {
        t.clipWidth = std::min(t.clipWidth, innerWidth());
        t.clipHeight = std::min(t.clipHeight, innerHeight());
    }
}

// The panel holds its background and the texts drawn since it was last
// erased, each cut to the area it was drawn in, and paints them whenever the
// window paints: at any factor, it is what it would have been had it been
// drawn so.
void PictureBox::setScale(int scale) { scale_ = scale; }

void PictureBox::setPanelHeight(int height) { resize(width_, height); }
void PictureBox::setPanelWidth(int width) { resize(width, height_); }

void PictureBox::movePanel(int left, int top)
{
    left_ = left;
    top_ = top;
}

void PictureBox::setBackColour(Rgb colour)
{
    back_ = colour;
    drawn_.clear();
}

void PictureBox::setFontPoints(double points) { fontPixels_ = layout::pointsToPixels(points); }
void PictureBox::setBold(bool on) { bold_ = on; }
void PictureBox::setItalic(bool on) { italic_ = on; }
void PictureBox::setTextColour(Rgb colour) { text_ = colour; }

void PictureBox::setDrawingPosition(int x, int y)
{
    x_ = x;
    y_ = y;
}

void PictureBox::drawText(const std::string& text)
{
    drawn_.push_back({toWide(text), x_, y_, fontPixels_, bold_, italic_, text_, innerWidth(), innerHeight()});
}

// A text at its place on the window, the drawing area's corner at (left, top).
void PictureBox::paintText(HDC dc, const DrawnText& t, int left, int top) const
{
    // Hard-edged letters, as on every host: the name's shadow is a clean
    // 3-pixel offset.
    const auto font = gdi::font(face_, t.fontPixels * scale_, t.bold, t.italic, false, DEFAULT_CHARSET);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, left, top, left + t.clipWidth * scale_, top + t.clipHeight * scale_);
    SelectObject(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, gdi::colour(t.colour));
    // The drawing position is the top of the character cells.
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    TextOutW(dc, left + t.x * scale_, top + t.y * scale_, t.text.c_str(), static_cast<int>(t.text.size()));
    RestoreDC(dc, saved);
}

// Drawn afresh on every paint rather than kept in a bitmap of its own: the
// title screen's panel reaches far past the window, and a bitmap of its
// drawing area would be four times the window's, where painting the few
// texts again costs little, and only while the panel shows.
void PictureBox::paint(HDC dc) const
{
    if (!visible_)
        return;
    const int s = scale_;
    gdi::frame(dc, RECT{left_ * s, top_ * s, (left_ + width_) * s, (top_ + height_) * s}, colours::kGrey, s);
    const int left = (left_ + layout::kTitleBorder) * s;
    const int top = (top_ + layout::kTitleBorder) * s;
    gdi::fill(dc, RECT{left, top, left + innerWidth() * s, top + innerHeight() * s}, back_);
    for (const DrawnText& t : drawn_)
        paintText(dc, t, left, top);
}

} // namespace snoutsum
