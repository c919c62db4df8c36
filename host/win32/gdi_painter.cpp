#include "host/win32/gdi_painter.h"

#include <initializer_list>

#include "host/win32/wide_text.h"
#include "screen/fonts.h"

namespace snoutsum::win32 {

namespace {

bool faceInstalled(const std::wstring& face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    HDC dc = GetDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

std::wstring firstInstalled(std::initializer_list<std::wstring> faces)
{
    for (const std::wstring& face : faces)
        if (faceInstalled(face))
            return face;
    // Every Windows since Vista has it: the digits always show.
    return L"Segoe UI";
}

UINT drawTextAlignment(Align align)
{
    switch (align) {
    case Align::Left: return DT_LEFT;
    case Align::Right: return DT_RIGHT;
    case Align::Centre: break;
    }
    return DT_CENTER;
}

} // namespace

// The design's face (on Japanese Windows, or any with the Japanese fonts
// added), then its English name, the free face drawn to its metrics, and
// other Japanese faces.
std::wstring chooseTileFace()
{
    return firstInstalled({toWide(fonts::kTileFace), toWide(fonts::kTileFaceEnglish),
                           toWide(fonts::kTileFallbackFace), L"Meiryo", L"Yu Gothic UI"});
}

std::wstring chooseTitleFace()
{
    return firstInstalled({toWide(fonts::kTitleFace), toWide(fonts::kTitleFaceEnglish),
                           toWide(fonts::kTitleFallbackFace), L"MS UI Gothic", L"Yu Gothic UI"});
}

GdiPainter::GdiPainter(HDC dc, int scale, std::wstring tileFace, std::wstring titleFace) :
    dc_(dc), scale_(scale), tileFace_(std::move(tileFace)), titleFace_(std::move(titleFace)),
    // The design's character set goes only with the design's face: asked of
    // another face, it would make Windows pick some other font instead.
    tileCharset_(tileFace_ == toWide(fonts::kTileFace) ? SHIFTJIS_CHARSET : DEFAULT_CHARSET)
{
}

RECT GdiPainter::scaled(const layout::Rect& r) const
{
    return {r.left * scale_, r.top * scale_, (r.left + r.width) * scale_, (r.top + r.height) * scale_};
}

HFONT GdiPainter::font(const Font& font, bool smoothed)
{
    for (const MadeFont& made : fonts_)
        if (made.font == font && made.smoothed == smoothed)
            return made.handle.get();
    const bool tile = font.face == Face::Tile;
    fonts_.push_back({font, smoothed,
                      gdi::font(tile ? tileFace_ : titleFace_, font.pixels * scale_, font.bold, font.italic,
                                smoothed, tile ? tileCharset_ : DEFAULT_CHARSET)});
    return fonts_.back().handle.get();
}

void GdiPainter::fill(const layout::Rect& r, Rgb colour) { gdi::fill(dc_, scaled(r), colour); }

// As a label draws its caption: smoothed letters, cut off at the box's edges.
void GdiPainter::textInBox(std::string_view text, const Font& font, Rgb colour, const layout::Rect& box,
                           Align align)
{
    if (text.empty())
        return;
    const std::wstring wide = toWide(text);
    RECT r = scaled(box);
    const HGDIOBJ previous = SelectObject(dc_, this->font(font, true));
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, gdi::colour(colour));
    DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &r,
              drawTextAlignment(align) | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc_, previous);
}

// Hard-edged letters, as on every host: the title's shadow is a clean offset.
void GdiPainter::textAt(std::string_view text, const Font& font, Rgb colour, int x, int y,
                        const layout::Rect& clip)
{
    if (text.empty())
        return;
    const std::wstring wide = toWide(text);
    const RECT c = scaled(clip);
    const int saved = SaveDC(dc_);
    IntersectClipRect(dc_, c.left, c.top, c.right, c.bottom);
    SelectObject(dc_, this->font(font, false));
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, gdi::colour(colour));
    // The position is the top of the character cells.
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    TextOutW(dc_, x * scale_, y * scale_, wide.c_str(), static_cast<int>(wide.size()));
    RestoreDC(dc_, saved);
}

void GdiPainter::picture(const Picture& picture, int left, int top)
{
    gdi::drawPicture(dc_, picture, left * scale_, top * scale_, scale_);
}

} // namespace snoutsum::win32
