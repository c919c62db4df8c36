#include "host/win32/scene.h"

#include <algorithm>
#include <initializer_list>

#include "host/host_services.h"
#include "host/win32/wide_text.h"
#include "screen/art/pictures.h"
#include "screen/colours.h"
#include "screen/fonts.h"
#include "screen/layout.h"

namespace snoutsum {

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

void paintLabel(HDC dc, const RECT& r, const std::wstring& text, UINT align)
{
    RECT box = r;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, align | DT_VCENTER | DT_SINGLELINE);
}

std::wstring firstInstalled(std::initializer_list<std::wstring> faces)
{
    for (const std::wstring& face : faces)
        if (faceInstalled(face))
            return face;
    // Every Windows since Vista has it: the digits always show.
    return L"Segoe UI";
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

Scene::Scene(const std::wstring& tileFace, const std::wstring& titleFace, int scale) :
    tileFace_(tileFace),
    // The design's character set goes only with the design's face: asked of
    // another face, it would make Windows pick some other font instead.
    charset_(tileFace == toWide(fonts::kTileFace) ? SHIFTJIS_CHARSET : DEFAULT_CHARSET),
    hogLeft_(layout::kHogAtStart.left), hogTop_(layout::kHogAtStart.top), title_(titleFace)
{
    setScale(scale);

    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r)
            tiles_[static_cast<std::size_t>(tileIndex(c, r))].background = colours::tileRgbAtCreation(c, r);
    scoreText_ = L"0";
}

void Scene::setScale(int scale)
{
    scale_ = std::clamp(scale, layout::kMinScale, layout::kMaxScale);
    tileFont_ = gdi::font(tileFace_, layout::kTileFontPixels * scale_, false, false, true, charset_);
    scoreFont_ = gdi::font(tileFace_, layout::kScoreFontPixels * scale_, false, false, true, charset_);
    title_.setScale(scale_);
}

int Scene::width() const { return layout::kClientWidth * scale_; }
int Scene::height() const { return layout::kClientHeight * scale_; }

// A rectangle of the layout in device pixels: its edges on whole blocks.
RECT Scene::scaled(int left, int top, int width, int height) const
{
    return {left * scale_, top * scale_, (left + width) * scale_, (top + height) * scale_};
}

void Scene::setTileText(int index, const std::wstring& text)
{
    tiles_.at(static_cast<std::size_t>(index)).text = text;
}

void Scene::setTileColour(int index, Rgb colour)
{
    tiles_.at(static_cast<std::size_t>(index)).background = colour;
}

void Scene::moveHog(int left, int top)
{
    hogLeft_ = left;
    hogTop_ = top;
}

// A tile: its background, a one-pixel border all round (the later tile's
// border covers the line it shares with its neighbour), its digit centred.
void Scene::paintTile(HDC dc, int column, int row) const
{
    const Tile& tile = tiles_[static_cast<std::size_t>(tileIndex(column, row))];
    const auto t = layout::tileRect(column, row);
    const RECT r = scaled(t.left, t.top, t.width, t.height);
    gdi::fill(dc, r, tile.background);
    gdi::frame(dc, r, colours::kTileBorder, scale_);
    paintLabel(dc, r, tile.text, DT_CENTER);
}

// Back to front: the window, the pole, the tiles, the score labels, the pig,
// the title panel over everything.
void Scene::paint(HDC dc) const
{
    gdi::fill(dc, RECT{0, 0, width(), height()}, colours::kBlack);

    const int poleLeft = layout::kPoleX - layout::kPoleWidth / 2;
    gdi::fill(dc,
              scaled(poleLeft, layout::kPoleTop, layout::kPoleWidth, layout::kPoleBottom + 1 - layout::kPoleTop),
              colours::kGrey);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, gdi::colour(colours::kWhite));
    const HGDIOBJ previous = SelectObject(dc, tileFont_.get());
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r)
            paintTile(dc, c, r);
    SelectObject(dc, scoreFont_.get());
    const auto value = layout::kScoreValue;
    const auto caption = layout::kScoreCaption;
    paintLabel(dc, scaled(value.left, value.top, value.width, value.height), scoreText_, DT_RIGHT);
    // Converted once: the caption never changes, and paint runs every tick.
    static const std::wstring captionText = toWide(layout::kScoreCaptionText);
    paintLabel(dc, scaled(caption.left, caption.top, caption.width, caption.height), captionText, DT_LEFT);
    SelectObject(dc, previous);

    gdi::drawPicture(dc, hogPicture(), hogLeft_ * scale_, hogTop_ * scale_, scale_);
    title_.paint(dc);
}

} // namespace snoutsum
