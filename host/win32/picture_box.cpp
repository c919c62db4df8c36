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

// The drawing area lies inside the border. Growing keeps what was drawn and
// fills the new part with the background colour; shrinking cuts off what
// lay beyond the new edge, for good.
void PictureBox::resize(int width, int height)
{
    width_ = width;
    height_ = height;
    for (DrawnText& t : drawn_) {
        t.clipWidth = std::min(t.clipWidth, innerWidth());
        t.clipHeight = std::min(t.clipHeight, innerHeight());
    }
    redraw();
}

// The bitmap holds only the part of the drawing area that can show in the
// window: the title screen's panel reaches far past the window's edges, and
// a bitmap of all of it would be four times the window. Whatever the panel
// holds is its background and the texts in drawn_, each cut to its own
// area, so the bitmap is made again from those whenever that part changes
// (a new size, place or scale factor), and is the same picture as ever.
void PictureBox::redraw()
{
    const int left = left_ + layout::kTitleBorder;
    const int top = top_ + layout::kTitleBorder;
    const int w = std::clamp(layout::kClientWidth - left, 1, innerWidth()) * scale_;
    const int h = std::clamp(layout::kClientHeight - top, 1, innerHeight()) * scale_;
    if (picture_ && picture_->width() == w && picture_->height() == h)
        return;
    picture_.reset(); // the old bitmap goes before the new one is made
    picture_ = std::make_unique<gdi::Surface>(w, h);
    gdi::fill(picture_->dc(), RECT{0, 0, w, h}, back_);
    for (const DrawnText& t : drawn_)
        paintText(t);
}

// Everything on the panel is its background and the texts drawn since it
// was last erased, each cut to the area it was drawn in: drawn again at the
// new factor, the panel is what it would have been had it been drawn so.
void PictureBox::setScale(int scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    picture_.reset();
    redraw();
}

void PictureBox::setPanelHeight(int height) { resize(width_, height); }
void PictureBox::setPanelWidth(int width) { resize(width, height_); }

void PictureBox::movePanel(int left, int top)
{
    left_ = left;
    top_ = top;
    redraw();
}

void PictureBox::setBackColour(Rgb colour)
{
    back_ = colour;
    gdi::fill(picture_->dc(), RECT{0, 0, picture_->width(), picture_->height()}, back_);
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
    paintText(drawn_.back());
}

void PictureBox::paintText(const DrawnText& t) const
{
    // Hard-edged letters, as on every host: the name's shadow is a clean
    // 3-pixel offset.
    const auto font = gdi::font(face_, t.fontPixels * scale_, t.bold, t.italic, false, DEFAULT_CHARSET);
    HDC dc = picture_->dc();
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, t.clipWidth * scale_, t.clipHeight * scale_);
    SelectObject(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, gdi::colour(t.colour));
    // The drawing position is the top of the character cells.
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    TextOutW(dc, t.x * scale_, t.y * scale_, t.text.c_str(), static_cast<int>(t.text.size()));
    RestoreDC(dc, saved);
}

void PictureBox::paint(HDC dc) const
{
    if (!visible_)
        return;
    const int s = scale_;
    gdi::frame(dc, RECT{left_ * s, top_ * s, (left_ + width_) * s, (top_ + height_) * s}, colours::kGrey, s);
    BitBlt(dc, (left_ + layout::kTitleBorder) * s, (top_ + layout::kTitleBorder) * s, picture_->width(),
           picture_->height(), picture_->dc(), 0, 0, SRCCOPY);
}

} // namespace snoutsum
