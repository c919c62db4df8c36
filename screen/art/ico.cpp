#include "screen/art/ico.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace snoutsum {

namespace {

// The standard 16 colours in the order Windows numbers them: a 4-bit pixel
// is an index into this table, and the icon carries it as its palette.
constexpr std::array<Rgb, 16> kPalette = {{
    {0, 0, 0},       // black
    {128, 0, 0},     // maroon
    {0, 128, 0},     // green
    {128, 128, 0},   // olive
    {0, 0, 128},     // navy
    {128, 0, 128},   // purple
    {0, 128, 128},   // teal
    {192, 192, 192}, // silver
    {128, 128, 128}, // grey
    {255, 0, 0},     // red
    {0, 255, 0},     // lime
    {255, 255, 0},   // yellow
    {0, 0, 255},     // blue
    {255, 0, 255},   // fuchsia
    {0, 255, 255},   // aqua
    {255, 255, 255}, // white
}};

constexpr int kMaxSide = 256;
constexpr int kBitsPerPixel = 4;
constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kDirEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;

[[noreturn]] void fail(const std::string& what) { throw IcoError("ICO: " + what); }

// Bitmap rows are whole 32-bit words long, whatever their pixel count.
std::size_t rowBytes(int width, int bitsPerPixel)
{
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
}

std::uint8_t paletteIndex(Rgb colour, int x, int y)
{
    const auto found = std::find(kPalette.begin(), kPalette.end(), colour);
    if (found == kPalette.end())
        fail("colour (" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
             std::to_string(colour.b) + ") at pixel " + std::to_string(x) + ", " + std::to_string(y) +
             " is not one of the standard 16 colours");
    return static_cast<std::uint8_t>(found - kPalette.begin());
}

// Everything in the file is little-endian.
class Writer {
public:
    void u8(unsigned v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v)
    {
        u8(v & 0xFF);
        u8(v >> 8 & 0xFF);
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }

    std::vector<std::uint8_t> bytes;
};

// One image of the file: its directory entry's fields and its bytes.
struct Image {
    int width, height, colours, bitsPerPixel;
    std::vector<std::uint8_t> bytes;
};

Image fourBitImage(const Picture& picture)
{
    const int w = picture.width, h = picture.height;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        fail("a " + std::to_string(w) + " x " + std::to_string(h) + " picture does not fit an icon (1 to " +
             std::to_string(kMaxSide) + " on a side)");
    if (picture.pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        fail("the picture has " + std::to_string(picture.pixels.size()) + " pixels, not " + std::to_string(w) +
             " x " + std::to_string(h));

    // Every pixel is checked before anything is written, so a bad colour is
    // reported where it is, not as a broken file.
    std::vector<std::uint8_t> indices;
    indices.reserve(picture.pixels.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            indices.push_back(paletteIndex(picture.at(x, y), x, y));

    const std::size_t colourRow = rowBytes(w, kBitsPerPixel);
    const std::size_t maskRow = rowBytes(w, 1);
    const std::size_t imageSize = static_cast<std::size_t>(h) * (colourRow + maskRow);

    Writer out;
    // BITMAPINFOHEADER: the height counts the colour bitmap and the mask
    // stacked, hence twice the icon's.
    out.u32(kInfoHeaderSize);
    out.u32(static_cast<std::uint32_t>(w));
    out.u32(static_cast<std::uint32_t>(2 * h));
    out.u16(1);
    out.u16(kBitsPerPixel);
    out.u32(0); // BI_RGB, uncompressed
    out.u32(static_cast<std::uint32_t>(imageSize));
    out.u32(0); // no resolution: the shell scales by pixels
    out.u32(0);
    out.u32(0); // all 2^4 palette entries used
    out.u32(0);
    for (const Rgb& c : kPalette) { // RGBQUAD is blue first
        out.u8(static_cast<unsigned>(c.b));
        out.u8(static_cast<unsigned>(c.g));
        out.u8(static_cast<unsigned>(c.r));
        out.u8(0);
    }
    // The colour bitmap, bottom row first, two pixels a byte with the left
    // one in the high nibble; the padding stays zero.
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(colourRow, 0);
        for (int x = 0; x < w; ++x) {
            const auto index =
                indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            row[static_cast<std::size_t>(x) / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.bytes.insert(out.bytes.end(), row.begin(), row.end());
    }
    // The AND mask: a set bit would let the desktop show through. The icon
    // is opaque, so every bit is clear.
    out.bytes.resize(out.bytes.size() + static_cast<std::size_t>(h) * maskRow, 0);
    return {w, h, static_cast<int>(kPalette.size()), kBitsPerPixel, std::move(out.bytes)};
}

// 32 bits a pixel, blue, green, red, alpha: a clear pixel has alpha 0 and
// its AND mask bit set, for whatever reads the mask alone.
Image alphaImage(const Canvas& canvas)
{
    const int w = canvas.width, h = canvas.height;
    const std::size_t maskRow = rowBytes(w, 1);
    Writer out;
    out.u32(kInfoHeaderSize);
    out.u32(static_cast<std::uint32_t>(w));
    out.u32(static_cast<std::uint32_t>(2 * h));
    out.u16(1);
    out.u16(32);
    out.u32(0); // BI_RGB
    out.u32(static_cast<std::uint32_t>(static_cast<std::size_t>(h) * (static_cast<std::size_t>(w) * 4 + maskRow)));
    for (int i = 0; i < 4; ++i)
        out.u32(0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const std::optional<Rgb> p = canvas.at(x, y);
            out.u8(p ? static_cast<unsigned>(p->b) : 0);
            out.u8(p ? static_cast<unsigned>(p->g) : 0);
            out.u8(p ? static_cast<unsigned>(p->r) : 0);
            out.u8(p ? 255 : 0);
        }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < w; ++x)
            if (!canvas.at(x, y))
                row[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.bytes.insert(out.bytes.end(), row.begin(), row.end());
    }
    return {w, h, 0, 32, std::move(out.bytes)};
}

Image largerImage(const Canvas& canvas)
{
    const int side = canvas.width;
    if (side < 1 || side > kMaxSide || canvas.height != side ||
        canvas.pixels.size() != static_cast<std::size_t>(side) * static_cast<std::size_t>(side))
        fail("a larger image must be square, 1 to " + std::to_string(kMaxSide) + " on a side, not " +
             std::to_string(canvas.width) + " x " + std::to_string(canvas.height));
    if (side >= kIcoPngSide) {
        try {
            return {side, side, 0, 32, encodePng(canvas)};
        } catch (const PngError& e) {
            fail(e.what());
        }
    }
    return alphaImage(canvas);
}

} // namespace

std::vector<std::uint8_t> encodeIco(const Picture& picture) { return encodeIco(picture, {}); }

std::vector<std::uint8_t> encodeIco(const Picture& picture, const std::vector<Canvas>& larger)
{
    std::vector<Image> images;
    images.push_back(fourBitImage(picture));
    for (const Canvas& canvas : larger)
        images.push_back(largerImage(canvas));

    Writer out;
    // ICONDIR: reserved, type 1 (icon), the number of images.
    out.u16(0);
    out.u16(1);
    out.u16(static_cast<unsigned>(images.size()));
    std::size_t offset = kIconDirSize + kDirEntrySize * images.size();
    for (const Image& image : images) {
        // ICONDIRENTRY: a side of 256 is written as 0.
        out.u8(static_cast<unsigned>(image.width % kMaxSide));
        out.u8(static_cast<unsigned>(image.height % kMaxSide));
        out.u8(static_cast<unsigned>(image.colours));
        out.u8(0);
        out.u16(1);
        out.u16(static_cast<unsigned>(image.bitsPerPixel));
        out.u32(static_cast<std::uint32_t>(image.bytes.size()));
        out.u32(static_cast<std::uint32_t>(offset));
        offset += image.bytes.size();
    }
    for (const Image& image : images)
        out.bytes.insert(out.bytes.end(), image.bytes.begin(), image.bytes.end());
    return std::move(out.bytes);
}

} // namespace snoutsum
