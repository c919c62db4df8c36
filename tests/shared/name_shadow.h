#pragma once
// The check every host's title screen must pass, whatever drew it (the Qt
// window offscreen, the scene through the GDI painter, a screenshot of a
// real window): the name's shadow shows exactly where the front copy of the
// name, moved by the shadow's offset, is not covered by the front copy
// itself. A shadow pixel anywhere else, or a gap in the shadow, is counted
// as misplaced.

#include "host/rgb.h"
#include "screen/colours.h"

namespace snoutsum::test {

struct NameShadow {
    int shadowPixels = 0; // so that a check can tell it found any shadow at all
    int misplaced = 0;
};

inline constexpr int kShadowOffset = 3; // down and right of the front copy

// `colourAt(x, y)` gives the Rgb of a pixel of the window's drawing area,
// `width` x `height`; the area checked is [left, left + areaWidth) x
// [top, top + areaHeight), clipped to the picture.
template <typename ColourAt>
NameShadow checkNameShadow(ColourAt colourAt, int width, int height, int left = 0, int top = 0,
                           int areaWidth = 1 << 16, int areaHeight = 1 << 16)
{
    const auto isName = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && colourAt(x, y) == colours::kNamePink;
    };
    NameShadow found;
    for (int y = top < 0 ? 0 : top; y < height && y < top + areaHeight; ++y)
        for (int x = left < 0 ? 0 : left; x < width && x < left + areaWidth; ++x) {
            const bool shadow = colourAt(x, y) == colours::kShadow;
            found.shadowPixels += shadow;
            found.misplaced += shadow != (isName(x - kShadowOffset, y - kShadowOffset) && !isName(x, y));
        }
    return found;
}

} // namespace snoutsum::test
