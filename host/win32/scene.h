#pragma once
// Everything the Win32 window shows, and how it is painted: the controls are
// not child windows but parts of one picture, painted in their stacking order
// into one device context. Needs no window, so it can be drawn and checked
// on its own. Painted at a whole scale factor: each layout pixel a block of
// scale x scale device pixels, the texts in fonts that many times larger.

#include <windows.h>

#include <array>
#include <string>

#include "host/host_services.h"
#include "host/win32/gdi.h"
#include "host/win32/picture_box.h"

namespace snoutsum {

class Scene {
public:
    // The faces of the tiles and the score, and of the title panel.
    Scene(const std::wstring& tileFace, const std::wstring& titleFace, int scale = 1);

    int scale() const { return scale_; }
    // From layout::kMinScale to layout::kMaxScale; what is shown stays.
    void setScale(int scale);

    // Label(index): its text and background.
    void setTileText(int index, const std::wstring& text);
    void setTileColour(int index, Rgb colour);
    // score(1)
    void setScoreText(const std::wstring& text) { scoreText_ = text; }
    // hog's top-left corner.
    void moveHog(int left, int top);
    PictureBox& title() { return title_; }

    // The whole drawing area, back to front.
    void paint(HDC dc) const;
    // Its size in device pixels.
    int width() const;
    int height() const;

private:
    struct Tile {
        std::wstring text;
        Rgb background;
    };

    void paintTile(HDC dc, int column, int row) const;
    RECT scaled(int left, int top, int width, int height) const;

    std::wstring tileFace_;
    BYTE charset_;
    int scale_ = 1;

    gdi::Owned<HFONT> tileFont_;
    gdi::Owned<HFONT> scoreFont_;
    std::array<Tile, kTileSlots> tiles_{};
    std::wstring scoreText_;
    int hogLeft_, hogTop_;
    PictureBox title_;
};

// The design's faces where Windows has them, else faces every Windows has.
std::wstring chooseTileFace();
std::wstring chooseTitleFace();

} // namespace snoutsum
