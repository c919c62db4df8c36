#pragma once
// Small owners of GDI objects, the 32-bit bitmap the window is painted into,
// and the few drawing steps the painter builds on.

#include <windows.h>

#include <cstdint>
#include <string>

#include "host/rgb.h"
#include "screen/art/xpm.h"

namespace snoutsum::win32::gdi {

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
// window's back buffer, which the whole scene, title panel included, is
// painted into before it is copied to the screen; and a test's picture.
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

// With the device context's own brush: no brush is made for it.
void fill(HDC dc, const RECT& r, Rgb c);
// Each pixel of the picture as a scale x scale block, never smoothed; the
// picture's top-left corner at (x, y).
void drawPicture(HDC dc, const Picture& picture, int x, int y, int scale = 1);

// A font of the given pixel height (the em, as a negative height asks for).
Owned<HFONT> font(const std::wstring& face, int pixels, bool bold, bool italic, bool antialiased, BYTE charset);

} // namespace snoutsum::win32::gdi
