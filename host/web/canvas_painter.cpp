#include "host/web/canvas_painter.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

// The page's drawing, in page_library.js. Texts go by pointer and length:
// a string_view need not end in a null.
extern "C" {
void snoutsum_page_set_scale(int scale, int width, int height);
void snoutsum_page_fill(int left, int top, int width, int height, int rgb);
void snoutsum_page_text(const char* text, int length, int face, int pixels, int bold, int italic, int rgb,
                        int left, int top, int width, int height, int align);
void snoutsum_page_text_at(const char* text, int length, int face, int pixels, int bold, int italic, int rgb,
                           int x, int y, int clipLeft, int clipTop, int clipWidth, int clipHeight);
void snoutsum_page_add_picture(const std::uint8_t* rgba, int width, int height);
void snoutsum_page_picture(int number, int left, int top);
}

namespace snoutsum::web {

namespace {

int packed(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }
int length(std::string_view text) { return static_cast<int>(text.size()); }

// How page_library.js tells the faces (page.js) and the alignments apart.
int faceNumber(Face face) { return face == Face::Title ? 1 : 0; }
int alignNumber(Align align)
{
    switch (align) {
    case Align::Left: return 0;
    case Align::Centre: return 1;
    case Align::Right: return 2;
    }
    return 0;
}

} // namespace

void CanvasPainter::setScale(int scale)
{
    scale_ = scale;
    snoutsum_page_set_scale(scale, layout::kClientWidth, layout::kClientHeight);
}

void CanvasPainter::fill(const layout::Rect& r, Rgb colour)
{
    snoutsum_page_fill(r.left, r.top, r.width, r.height, packed(colour));
}

void CanvasPainter::textInBox(std::string_view text, const Font& font, Rgb colour, const layout::Rect& box,
                              Align align)
{
    snoutsum_page_text(text.data(), length(text), faceNumber(font.face), font.pixels, font.bold, font.italic,
                       packed(colour), box.left, box.top, box.width, box.height, alignNumber(align));
}

void CanvasPainter::textAt(std::string_view text, const Font& font, Rgb colour, int x, int y,
                           const layout::Rect& clip)
{
    snoutsum_page_text_at(text.data(), length(text), faceNumber(font.face), font.pixels, font.bold, font.italic,
                          packed(colour), x, y, clip.left, clip.top, clip.width, clip.height);
}

void CanvasPainter::picture(const Picture& picture, int left, int top)
{
    auto known = std::find(pictures_.begin(), pictures_.end(), &picture);
    if (known == pictures_.end()) {
        std::vector<std::uint8_t> rgba;
        rgba.reserve(picture.pixels.size() * 4);
        for (const Rgb& p : picture.pixels)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.g),
                                     static_cast<std::uint8_t>(p.b), 255});
        snoutsum_page_add_picture(rgba.data(), picture.width, picture.height);
        known = pictures_.insert(pictures_.end(), &picture);
    }
    snoutsum_page_picture(static_cast<int>(std::distance(pictures_.begin(), known)), left, top);
}

} // namespace snoutsum::web
