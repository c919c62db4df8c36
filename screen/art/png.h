#pragma once
// Pictures as PNG files, written without any toolkit, for the desktop's icon
// theme: 8-bit palette images, one palette entry kept transparent when the
// picture has clear pixels, and the pixels deflated with the fixed Huffman
// codes. Pixel art is long runs of one colour and rows repeated by scaling,
// which back-references to the pixel before and the row above catch; that is
// all the compression an icon of a few colours needs.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "host/rgb.h"

namespace snoutsum {

// A grid of pixels, row by row from the top; an empty pixel is transparent.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::optional<Rgb>> pixels;

    std::optional<Rgb> at(int x, int y) const { return pixels.at(static_cast<std::size_t>(y * width + x)); }
};

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a PNG file showing the canvas. The canvas must be 1 to 4096
// pixels on a side, hold width x height pixels and use at most 256 colours,
// counting transparent as one: anything else throws PngError.
std::vector<std::uint8_t> encodePng(const Canvas& canvas);

// The zlib stream (RFC 1950) of the bytes, deflated (RFC 1951) in one block
// with the fixed codes. `rowLength` is the length of one scanline: matches
// are looked for one byte back and one scanline back.
std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& data, std::size_t rowLength);

} // namespace snoutsum
