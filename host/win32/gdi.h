#pragma once
// Small owners of GDI objects and the few drawing steps every control shares.

#include <windows.h>

#include <cstdint>
#include <string>

#include "host/rgb.h"
#include "screen/art/xpm.h"

namespace snoutsum::gdi {

inline COLORREF colour(Rgb c) { return RGB(c.r, c.g, c.b); }

// Deletes a GDI object (font, brush, bitmap) when it goes.
template <typename Handle> class Owned {
public:
    Owned() = default;
    explicit Owned(Handle h) : handle_(h) {}
    ~Owned() { reset(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Owned& operator=(Owned&& other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    Handle get() const { return handle_; }
    void reset()
    {
        if (handle_)
            DeleteObject(handle_);
        handle_ = nullptr;
    }

private:
    Handle handle_ = nullptr;
};

// A 32-bit top-down bitmap selected into a memory device context: the
// window's back buffer and the title panel's picture.
class Surface {
public:
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel at (x, y) as 0x00RRGGBB.
    std::uint32_t pixel(int x, int y) const { return bits_[static_cast<std::size_t>(y * width_ + x)]; }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

void fill(HDC dc, const RECT& r, Rgb c);
// A line `thickness` pixels wide just inside the rectangle's edges.
void frame(HDC dc, const RECT& r, Rgb c, int thickness = 1);
// Each pixel of the picture as a scale x scale block, never smoothed; the
// picture's top-left corner at (x, y).
void drawPicture(HDC dc, const Picture& picture, int x, int y, int scale = 1);

// A font of the given pixel height (the em, as a negative height asks for).
Owned<HFONT> font(const std::wstring& face, int pixels, bool bold, bool italic, bool antialiased, BYTE charset);

} // namespace snoutsum::gdi
