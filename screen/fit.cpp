#include "screen/fit.h"

#include <algorithm>
#include <cmath>

namespace snoutsum::fit {

namespace {

struct Size {
    int width, height;
};

// A length in CSS pixels as whole device pixels, never fewer than asked
// for; a product that misses a whole number by rounding alone stays it.
int devicePixels(int css, double ratio) { return static_cast<int>(std::ceil(css * ratio - 1e-6)); }

// The touch keys in device pixels.
struct KeySizes {
    int cross, z, gap;
};

Size windowSize(int scale, bool border)
{
    const int frame = border ? 2 * kBorder : 0;
    return {scale * (layout::kClientWidth + frame), scale * (layout::kClientHeight + kCaptionHeight + frame)};
}

// The window and the keys together.
Size groupSize(int scale, bool border, Keys keys, const KeySizes& k)
{
    const Size w = windowSize(scale, border);
    switch (keys) {
    case Keys::None: return w;
    case Keys::Below: return {std::max(w.width, k.cross + k.gap + k.z), w.height + k.gap + std::max(k.cross, k.z)};
    case Keys::Beside: return {k.cross + k.gap + w.width + k.gap + k.z, std::max({w.height, k.cross, k.z})};
    }
    return w;
}

bool inside(Size s, const Viewport& v) { return s.width <= v.width && s.height <= v.height; }

// The largest scale at which the window, without its border, and the keys
// fit; 0 if not even the smallest does.
int largestScale(Keys keys, const KeySizes& k, const Viewport& v)
{
    for (int scale = kMaxPageScale; scale >= 1; --scale)
        if (inside(groupSize(scale, false, keys, k), v))
            return scale;
    return 0;
}

} // namespace

double usableRatio(double ratio) { return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0; }

double cssPixels(int devicePixels, double ratio) { return devicePixels / usableRatio(ratio); }

PageFit fitPage(const Viewport& viewport)
{
    Viewport v = viewport;
    v.ratio = usableRatio(v.ratio);
    const KeySizes k{devicePixels(kCrossSide, v.ratio), devicePixels(kZKeySide, v.ratio),
                     devicePixels(kKeysGap, v.ratio)};

    PageFit f;
    // What the scale is chosen for: the window, and the keys if they fit at
    // all.
    Keys sizing = Keys::None;
    if (v.touchKeys) {
        const int below = largestScale(Keys::Below, k, v);
        const int beside = largestScale(Keys::Beside, k, v);
        // Equal scales: below on a screen held upright, beside on one held
        // sideways, where the thumbs are at the ends.
        const bool upright = v.height >= v.width;
        f.keys = below > beside || (below == beside && upright) ? Keys::Below : Keys::Beside;
        // Keys that fit at no scale (a zoom far in on a phone) go below the
        // window, past the viewport's edge; the game still gets its largest
        // size, and the page scrolls to them.
        if (below == 0 && beside == 0)
            f.keys = Keys::Below;
        else
            sizing = f.keys;
    }
    const int best = largestScale(sizing, k, v);
    f.fits = best >= 1 && sizing == f.keys;
    f.scale = std::max(best, 1);
    // The border is the first thing to go: on a phone a whole step of scale
    // is worth more than a grey line. When not even scale 1 fits, the page
    // scrolls anyway, and the window keeps it.
    f.border = inside(groupSize(f.scale, true, sizing, k), v) || best == 0;

    const Size group = groupSize(f.scale, f.border, sizing, k);
    const Size window = windowSize(f.scale, f.border);
    const int left = std::max(0, (v.width - group.width) / 2);
    // Keys past the viewport still count in the height, so that scrolling
    // to them takes as little as it can.
    const int groupHeight = sizing == f.keys ? group.height : window.height + k.gap + std::max(k.cross, k.z);
    const int top = std::max(0, (v.height - groupHeight) / 2);
    switch (sizing) {
    case Keys::None:
        f.window = {left, top, window.width, window.height};
        if (f.keys == Keys::Below) {
            const int rowTop = top + window.height + k.gap;
            f.cross = {left, rowTop, k.cross, k.cross};
            f.zKey = {std::max(left + window.width - k.z, left + k.cross + k.gap), rowTop, k.z, k.z};
        }
        break;
    case Keys::Below: {
        f.window = {left + (group.width - window.width) / 2, top, window.width, window.height};
        const int rowTop = top + window.height + k.gap;
        const int rowHeight = std::max(k.cross, k.z);
        f.cross = {left, rowTop + (rowHeight - k.cross) / 2, k.cross, k.cross};
        f.zKey = {left + group.width - k.z, rowTop + (rowHeight - k.z) / 2, k.z, k.z};
        break;
    }
    case Keys::Beside:
        f.cross = {left, top + (group.height - k.cross) / 2, k.cross, k.cross};
        f.window = {left + k.cross + k.gap, top + (group.height - window.height) / 2, window.width, window.height};
        f.zKey = {f.window.left + window.width + k.gap, top + (group.height - k.z) / 2, k.z, k.z};
        break;
    }
    const int frame = f.border ? f.scale * kBorder : 0;
    f.game = {f.window.left + frame, f.window.top + frame + f.scale * kCaptionHeight,
              f.scale * layout::kClientWidth, f.scale * layout::kClientHeight};
    return f;
}

} // namespace snoutsum::fit
