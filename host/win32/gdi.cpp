#include "host/win32/gdi.h"

#include <vector>

namespace snoutsum::win32::gdi {

namespace {

BITMAPINFO topDownInfo(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // negative: the first row is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

Surface::Surface(int width, int height) : width_(width), height_(height)
{
    const BITMAPINFO info = topDownInfo(width, height);
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    if (dc_ && bitmap_)
        previous_ = SelectObject(dc_, bitmap_);
}

Surface::~Surface()
{
    if (dc_ && previous_)
        SelectObject(dc_, previous_);
    if (bitmap_)
        DeleteObject(bitmap_);
    if (dc_)
        DeleteDC(dc_);
}

void fill(HDC dc, const RECT& r, Rgb c)
{
    SetDCBrushColor(dc, colour(c));
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// The blocks are made here rather than by StretchDIBits, whose stretching
// mode a device context may have set to smoothing.
void drawPicture(HDC dc, const Picture& picture, int x, int y, int scale)
{
    const int width = picture.width * scale;
    const int height = picture.height * scale;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const Rgb p = picture.at(column / scale, row / scale);
            pixels.push_back(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 |
                             static_cast<std::uint32_t>(p.b));
        }
    const BITMAPINFO info = topDownInfo(width, height);
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
}

Owned<HFONT> font(const std::wstring& face, int pixels, bool bold, bool italic, bool antialiased, BYTE charset)
{
    return Owned<HFONT>(CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE, FALSE,
                                    FALSE, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    antialiased ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
}

} // namespace snoutsum::win32::gdi
