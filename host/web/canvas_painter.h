#pragma once
// The window's painter in a browser page: the page's canvas, drawn on through
// the small functions of page_library.js. The canvas holds `scale` device
// pixels to a layout pixel; fills and the sprite are drawn in layout pixels
// through the context's transform, texts from outlines at the device's
// resolution.

#include <string_view>
#include <vector>

#include "screen/painter.h"

namespace snoutsum::web {

class CanvasPainter : public Painter {
public:
    // The device pixels to a layout pixel, 0 before the first setScale. A new
    // scale resizes the canvas, which clears it: the scene is painted afresh.
    int scale() const { return scale_; }
    void setScale(int scale);

    void fill(const layout::Rect& r, Rgb colour) override;
    void textInBox(std::string_view text, const Font& font, Rgb colour, const layout::Rect& box,
                   Align align) override;
    void textAt(std::string_view text, const Font& font, Rgb colour, int x, int y,
                const layout::Rect& clip) override;
    // Each picture is handed to the page once, the first time it is painted,
    // and known by its address from then on: the window's pictures are made
    // once and live as long as the program.
    void picture(const Picture& picture, int left, int top) override;

private:
    int scale_ = 0;
    std::vector<const Picture*> pictures_; // by the page's number for each
};

} // namespace snoutsum::web
