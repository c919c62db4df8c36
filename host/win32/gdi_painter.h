#pragma once
// The scene painted with GDI into a device context: each layout pixel an
// exact block of the painter's whole scale factor, texts in fonts as many
// times larger. Which of the window's faces Windows has is chosen here too.

#include <windows.h>

#include <string>
#include <vector>

#include "host/win32/gdi.h"
#include "screen/painter.h"

namespace snoutsum::win32 {

// The design's faces where Windows has them, else faces every Windows has.
// Each asks Windows for its font list: chosen once, when the window opens.
std::wstring chooseTileFace();
std::wstring chooseTitleFace();

class GdiPainter final : public Painter {
public:
    // Paints into `dc`, which must outlive it, in the two faces chosen above.
    GdiPainter(HDC dc, int scale, std::wstring tileFace, std::wstring titleFace);

    int scale() const { return scale_; }

    void fill(const layout::Rect& r, Rgb colour) override;
    void textInBox(std::string_view text, const Font& font, Rgb colour, const layout::Rect& box,
                   Align align) override;
    void textAt(std::string_view text, const Font& font, Rgb colour, int x, int y,
                const layout::Rect& clip) override;
    void picture(const Picture& picture, int left, int top) override;

private:
    // A layout rectangle in device pixels: its edges on whole blocks.
    RECT scaled(const layout::Rect& r) const;
    // Made on first use and kept: a paint runs every tick, and asks for the
    // same few fonts each time.
    HFONT font(const Font& font, bool smoothed);

    struct MadeFont {
        Font font;
        bool smoothed;
        gdi::Owned<HFONT> handle;
    };

    HDC dc_;
    int scale_;
    std::wstring tileFace_;
    std::wstring titleFace_;
    BYTE tileCharset_;
    std::vector<MadeFont> fonts_;
};

} // namespace snoutsum::win32
