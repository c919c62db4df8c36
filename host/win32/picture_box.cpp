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

// The drawing area lies inside the border. Growing keeps what was drawn and
// fills the new part with the background colour.
void PictureBox::resize(int width, int height)
{
    width_ = width;
    height_ = height;
    const int innerWidth = std::max(1, width - 2 * layout::kTitleBorder);
    const int innerHeight = std::max(1, height - 2 * layout::kTitleBorder);
    auto grown = std::make_unique<gdi::Surface>(innerWidth, innerHeight);
    gdi::fill(grown->dc(), RECT{0, 0, innerWidth, innerHeight}, back_);
    if (picture_)
        BitBlt(grown->dc(), 0, 0, picture_->width(), picture_->height(), picture_->dc(), 0, 0, SRCCOPY);
    picture_ = std::move(grown);
}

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
    gdi::fill(picture_->dc(), RECT{0, 0, picture_->width(), picture_->height()}, back_);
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
    // Hard-edged letters, as on every host: the name's shadow is a clean
    // 3-pixel offset.
    const auto font = gdi::font(face_, fontPixels_, bold_, italic_, false, DEFAULT_CHARSET);
    HDC dc = picture_->dc();
    const HGDIOBJ previous = SelectObject(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, gdi::colour(text_));
    // The drawing position is the top of the character cells.
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    const std::wstring wide = toWide(text);
    TextOutW(dc, x_, y_, wide.c_str(), static_cast<int>(wide.size()));
    SelectObject(dc, previous);
}

void PictureBox::paint(HDC dc) const
{
    if (!visible_)
        return;
    gdi::frame(dc, RECT{left_, top_, left_ + width_, top_ + height_}, colours::kGrey);
    BitBlt(dc, left_ + layout::kTitleBorder, top_ + layout::kTitleBorder, picture_->width(), picture_->height(),
           picture_->dc(), 0, 0, SRCCOPY);
}

} // namespace snoutsum
