#pragma once
// The colours of the window, its controls and the title screen.

#include "host/host_services.h"
#include "host/rgb.h"
#include "screen/layout.h"

namespace snoutsum::colours {

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGrey{128, 128, 128};
// A tile's border must show on black and on the blue and red backgrounds.
inline constexpr Rgb kTileBorder{160, 160, 160};
// The title screen's own two.
inline constexpr Rgb kShadow{255, 100, 100};
inline constexpr Rgb kNamePink{255, 181, 183};

// What each tile colour the rules paint looks like.
constexpr Rgb tileRgb(TileColour colour)
{
    switch (colour) {
    case TileColour::Blue: return kBlue;
    case TileColour::Red: return kRed;
    case TileColour::Black: break;
    }
    return kBlack;
}

// The background of tile (column, row) as the window creates it: black, but
// for the cursor's place at every reset, which shows blue from the start.
constexpr Rgb tileRgbAtCreation(int column, int row)
{
    const auto [cursorColumn, cursorRow] = layout::kCursorAtStart;
    const bool cursor = column == cursorColumn && (row == cursorRow || row == cursorRow + 1);
    return cursor ? kBlue : kBlack;
}

} // namespace snoutsum::colours
