#pragma once
// The program icon at every size the desktop's icon theme asks for, drawn
// from the 32 x 32 pixel art with hard edges: each art pixel becomes an
// exact n x n block of its own colour, never a blend.
//
// Only 64, 128 and 256 are whole multiples of the art. For every size the
// rule is one and the same: the art is drawn at the largest whole factor that
// fits and centred on a transparent square. Below 32 no whole factor fits, so
// the art is first halved to 16 x 16 by keeping the pixel at the odd
// position of every 2 x 2 cell. The icon draws its eyes and ears two pixels
// wide and its hooves and nostrils in odd columns, so all of them survive
// (the nostrils close up into one dark bar in the snout), where averaging
// would smear the pig into mud and the even pixels would lose the hooves and
// the nostrils. That gives
//   16: the halved art, whole     24: the halved art, 4 px margin
//   32: the art, whole            48: the art, 8 px margin
//   64, 128, 256: the art at 2x, 4x and 8x.

#include <array>

#include "screen/art/png.h"
#include "screen/art/xpm.h"

namespace snoutsum {

// The sizes of the hicolor theme's apps folders that the game installs;
// packaging/CMakeLists.txt reads this line to install them.
inline constexpr std::array<int, 7> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

// Where the art goes on a square canvas of one size.
struct IconLayout {
    bool halved = false; // drawn from the halved art
    int scale = 1;       // each (halved) art pixel is a scale x scale block
    int offset = 0;      // the transparent margin on each side
};

// The layout for a canvas of `size` pixels and art of `artSide` pixels. Throws
// std::invalid_argument when not even the halved art fits.
IconLayout iconLayout(int size, int artSide);

// The art halved: the pixel at (2x + 1, 2y + 1) of every 2 x 2 cell. The art
// must have even sides.
Picture halveArt(const Picture& art);

// The art drawn on a square canvas of `size` pixels by iconLayout's rule.
Canvas iconCanvas(const Picture& art, int size);

// A maskable icon, which a launcher crops to a shape of its own (a circle, a
// squircle, a rounded square): only the central circle of 80 % of the side is
// sure to be shown, so the whole art square goes inside it, at the largest
// whole factor whose corners stay in the circle, and everything round it is
// `background`, the colour of the art's own background, so that any crop
// shows one flat square of it. Throws std::invalid_argument when not even
// the art at 1 x fits.
IconLayout maskableIconLayout(int size, int artSide);
Canvas maskableIconCanvas(const Picture& art, int size, Rgb background);

} // namespace snoutsum
