#pragma once
// How large a page shows the window: the largest whole number of device
// pixels to a layout pixel at which the window (its caption bar above the
// drawing area) and, on a touch screen, the touch keys fit the viewport with
// nothing to scroll, and where each of them goes. Everything is reckoned in
// the device's own pixels, so that the drawing area starts on a whole device
// pixel and each layout pixel is an exact block of them; the page turns the
// rectangles into CSS pixels (cssPixels) and sets them as they are.

#include "screen/layout.h"

namespace snoutsum::fit {

// The window around the drawing area, in layout pixels: it grows with the
// game, so the page looks like the small window made larger.
inline constexpr int kCaptionHeight = 21; // 13-pixel bold text, 15 a line, 3 above and below
inline constexpr int kBorder = 1;         // grey, on every side, where there is room for it

// The touch keys, in CSS pixels: a finger is the same size at every scale,
// so they do not grow with the game. A key of 56 leaves a thumb room to miss
// by a few pixels and still be well over the 48 that touch targets need; the
// four arrows stand as a cross in a square of three keys a side, and Z, the
// key pressed most, is a larger one of its own, apart from them.
inline constexpr int kArrowKeySide = 56;
inline constexpr int kCrossSide = 3 * kArrowKeySide;
inline constexpr int kZKeySide = 72;
// Between the window and the keys, and between the cross and Z.
inline constexpr int kKeysGap = 12;

// Past this the canvas would outgrow what some browsers allow a canvas
// (about 16.7 million pixels in Safari; 233 x 184 x 16 x 16 is 11 million),
// and no screen of today needs more.
inline constexpr int kMaxPageScale = 16;

// What the page measures.
struct Viewport {
    int width = 0, height = 0; // in device pixels
    double ratio = 1;          // device pixels to a CSS pixel
    bool touchKeys = false;    // a touch screen: the keys must fit too
};

// Where the touch keys stand: below the window (a screen taller than wide,
// the cross under its left edge and Z under its right) or beside it (the
// cross to its left, Z to its right), whichever lets the game be larger.
enum class Keys { None, Below, Beside };

// Rectangles in device pixels from the viewport's top-left corner.
struct PageFit {
    int scale = 1;       // device pixels to a layout pixel
    bool border = false; // the window's border shows
    Keys keys = Keys::None;
    layout::Rect window{}; // the whole window, border and caption included
    layout::Rect game{};   // the drawing area: 233 x 184 times the scale
    layout::Rect cross{};  // the four arrow keys, when shown
    layout::Rect zKey{};
    // Everything inside the viewport. When even the smallest scale does
    // not fit, nothing is placed above or left of the viewport, so the page
    // scrolls to what is past its right and bottom edges.
    bool fits = false;

    bool operator==(const PageFit&) const = default;
};

PageFit fitPage(const Viewport& viewport);

// A length in device pixels as CSS pixels, for a ratio the fit took (one
// if the page reported none that makes sense).
double cssPixels(int devicePixels, double ratio);
// The ratio the fit works with: the page's, or 1 when it is not a positive
// finite number.
double usableRatio(double ratio);

} // namespace snoutsum::fit
