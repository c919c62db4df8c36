#pragma once
// Where everything sits in the window. Pixels of the window's drawing area,
// origin top-left, y downward.

#include "host/host_services.h"

namespace snoutsum::layout {

struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};

struct Point {
    int left, top;
    bool operator==(const Point&) const = default;
};

inline constexpr int kClientWidth = 233;
inline constexpr int kClientHeight = 184;

// The whole scale factors a player may ask for: each layout pixel becomes a
// block of that many device pixels a side. At 8 the window is 1864 x 1472,
// about as much as a large desktop can show.
inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 8;

// The whole factor every host draws at for a display's ratio of device
// pixels to layout pixels (its DPI over 96, a page's devicePixelRatio): the
// nearest whole number, a half rounding up as Qt's Round policy does (125 %
// gives 1, 150 % gives 2), kept from kMinScale to kMaxScale. A fractional
// factor would put layout lines between device pixels and smear the art.
constexpr int wholeScaleFactor(double ratio)
{
    if (!(ratio >= kMinScale + 0.5)) // NaN too
        return kMinScale;
    if (ratio >= kMaxScale)
        return kMaxScale;
    return static_cast<int>(ratio + 0.5);
}

// Tiles stand on a 32-pixel pitch but are 33 wide and high, so neighbours
// share one border line.
inline constexpr int kTileOriginLeft = 8;
inline constexpr int kTileOriginTop = 16;
inline constexpr int kTilePitch = 32;
inline constexpr int kTileSize = 33;
inline constexpr Rect tileRect(int column, int row)
{
    return {kTileOriginLeft + kTilePitch * (column - 1), kTileOriginTop + kTilePitch * (row - 1), kTileSize,
            kTileSize};
}

// The upper of the two tiles that show blue from the start: the cursor's
// place at every reset.
struct TilePlace {
    int column, row;
};
inline constexpr TilePlace kCursorAtStart{kCursorStartColumn, kCursorStartRow};

inline constexpr Rect kScoreValue{184, 32, 33, 17};   // score(1)
inline constexpr Rect kScoreCaption{184, 16, 41, 17}; // score(0)
// score(0)'s text, which never changes.
inline constexpr const char* kScoreCaptionText = "SCORE";

// The pole: a line 5 pixels wide centred on x = 140, y 18 to 175 inclusive.
inline constexpr int kPoleX = 140;
inline constexpr int kPoleTop = 18;
inline constexpr int kPoleBottom = 175;
inline constexpr int kPoleWidth = 5;

inline constexpr Rect kHogAtStart{140, kPoleFoot, 32, 32};
// The title panel before the title screen takes it over.
inline constexpr Rect kTitleAtStart{168, 64, 41, 33};
inline constexpr int kTitleBorder = 1;

// Font sizes are meant at 96 dots per inch (15 twips to the pixel), whatever
// the desktop reports, so they are turned into pixels once, here, rounding to
// the nearest pixel as the design's own renderer did.
inline constexpr int pointsToPixels(double points) { return static_cast<int>(points * 96.0 / 72.0 + 0.5); }
inline constexpr int kTileFontPixels = pointsToPixels(20.25); // 27
inline constexpr int kScoreFontPixels = 12;                   // "SCORE" fits its 41 x 17 label

} // namespace snoutsum::layout
