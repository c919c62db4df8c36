#pragma once
// A small reader for the XPM text the pictures are written in: a header line
// "width height colours chars-per-pixel", one line per colour ("k c #RRGGBB"),
// then one line per pixel row. Only literal #RRGGBB colours are accepted: the
// pictures are opaque, so "None" (transparent) and named colours are errors.

#include <span>
#include <stdexcept>
#include <vector>

#include "host/rgb.h"

namespace snoutsum {

// A grid of opaque pixels, row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb at(int x, int y) const { return pixels.at(static_cast<std::size_t>(y * width + x)); }
};

class XpmError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lines of an XPM array, as its C source declares them. Throws XpmError
// on anything malformed.
Picture decodeXpm(std::span<const char* const> lines);

} // namespace snoutsum
