#include "screen/art/png.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <string>

namespace snoutsum {

namespace {

constexpr int kMaxSide = 4096;
constexpr std::size_t kMaxColours = 256;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
// Deflate reaches back at most 32 KiB: a scanline further back than that is
// not looked for.
constexpr std::size_t kWindow = 32768;

[[noreturn]] void fail(const std::string& what) { throw PngError("PNG: " + what); }

// Deflate's bit order: values go in from the least significant bit of each
// byte up, Huffman codes with their most significant bit first.
class BitWriter {
public:
    void bits(unsigned value, int count)
    {
        for (int i = 0; i < count; ++i)
            bit((value >> i) & 1U);
    }
    void code(unsigned code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            bit((code >> i) & 1U);
    }
    std::vector<std::uint8_t> finish()
    {
        if (used_ != 0)
            bytes_.push_back(current_);
        return std::move(bytes_);
    }

private:
    void bit(unsigned b)
    {
        current_ = static_cast<std::uint8_t>(current_ | (b << used_));
        if (++used_ == 8) {
            bytes_.push_back(current_);
            current_ = 0;
            used_ = 0;
        }
    }

    std::vector<std::uint8_t> bytes_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// The fixed literal/length code of RFC 1951, 3.2.6.
void writeSymbol(BitWriter& out, unsigned symbol)
{
    if (symbol <= 143)
        out.code(0x30 + symbol, 8);
    else if (symbol <= 255)
        out.code(0x190 + (symbol - 144), 9);
    else if (symbol <= 279)
        out.code(symbol - 256, 7);
    else
        out.code(0xC0 + (symbol - 280), 8);
}

constexpr std::array<unsigned, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<unsigned, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The last table entry whose base is at most the value.
template <typename Table> std::size_t bucket(const Table& bases, unsigned value)
{
    return static_cast<std::size_t>(std::upper_bound(bases.begin(), bases.end(), value) - bases.begin()) - 1;
}

void writeMatch(BitWriter& out, std::size_t length, std::size_t distance)
{
    const std::size_t l = bucket(kLengthBase, static_cast<unsigned>(length));
    writeSymbol(out, static_cast<unsigned>(257 + l));
    out.bits(static_cast<unsigned>(length) - kLengthBase[l], kLengthExtra[l]);
    const std::size_t d = bucket(kDistanceBase, static_cast<unsigned>(distance));
    out.code(static_cast<unsigned>(d), 5);
    out.bits(static_cast<unsigned>(distance) - kDistanceBase[d], kDistanceExtra[d]);
}

std::size_t matchLength(const std::vector<std::uint8_t>& data, std::size_t at, std::size_t distance)
{
    if (distance == 0 || distance > at || distance > kWindow)
        return 0;
    const std::size_t limit = std::min(kMaxMatch, data.size() - at);
    std::size_t n = 0;
    while (n < limit && data[at + n] == data[at + n - distance])
        ++n;
    return n;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& data)
{
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ bytes[i]) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift & 0xFFU));
}

// A chunk: its length, its type and data, and the CRC of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data)
{
    putU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t crcFrom = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putU32(out, crc32(out.data() + crcFrom, out.size() - crcFrom));
}

} // namespace

std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& data, std::size_t rowLength)
{
    BitWriter out;
    out.bits(1, 1); // the final block
    out.bits(1, 2); // compressed with the fixed codes
    std::size_t at = 0;
    while (at < data.size()) {
        // Greedy: the longer of a run of the byte before and a repeat of the
        // scanline above, a literal when neither reaches three bytes.
        const std::size_t run = matchLength(data, at, 1);
        const std::size_t above = matchLength(data, at, rowLength);
        const std::size_t length = std::max(run, above);
        if (length >= kMinMatch) {
            writeMatch(out, length, above >= run ? rowLength : 1);
            at += length;
        } else {
            writeSymbol(out, data[at]);
            ++at;
        }
    }
    writeSymbol(out, 256); // end of block

    // CMF 0x78: deflate with a 32 KiB window; FLG 0x01 makes the pair a
    // multiple of 31, as the header check wants.
    std::vector<std::uint8_t> stream = {0x78, 0x01};
    const std::vector<std::uint8_t> deflated = out.finish();
    stream.insert(stream.end(), deflated.begin(), deflated.end());
    putU32(stream, adler32(data));
    return stream;
}

std::vector<std::uint8_t> encodePng(const Canvas& canvas)
{
    if (canvas.width < 1 || canvas.height < 1 || canvas.width > kMaxSide || canvas.height > kMaxSide)
        fail("a side of " + std::to_string(canvas.width) + " x " + std::to_string(canvas.height) +
             " pixels is outside 1 to " + std::to_string(kMaxSide));
    if (canvas.pixels.size() != static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height))
        fail("the canvas holds " + std::to_string(canvas.pixels.size()) + " pixels, not " +
             std::to_string(canvas.width) + " x " + std::to_string(canvas.height));

    // Transparent is index 0 when it is used, so the tRNS chunk is one byte
    // and every other entry stays opaque; the colours follow in the order
    // they first appear.
    const bool clear = std::any_of(canvas.pixels.begin(), canvas.pixels.end(), [](const auto& p) { return !p; });
    std::vector<Rgb> palette;
    std::map<Rgb, std::uint8_t> index;
    const std::size_t firstColour = clear ? 1 : 0;
    for (const auto& pixel : canvas.pixels) {
        if (!pixel || index.contains(*pixel))
            continue;
        const Rgb c = *pixel;
        if (std::min({c.r, c.g, c.b}) < 0 || std::max({c.r, c.g, c.b}) > 255)
            fail("colour (" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
                 ") has a channel outside 0 to 255");
        if (firstColour + palette.size() == kMaxColours)
            fail("more than " + std::to_string(kMaxColours) + " colours");
        index.emplace(*pixel, static_cast<std::uint8_t>(firstColour + palette.size()));
        palette.push_back(*pixel);
    }

    // Each scanline: filter type 0 (none), then one palette index a pixel.
    const std::size_t rowLength = static_cast<std::size_t>(canvas.width) + 1;
    std::vector<std::uint8_t> scanlines;
    scanlines.reserve(rowLength * static_cast<std::size_t>(canvas.height));
    for (int y = 0; y < canvas.height; ++y) {
        scanlines.push_back(0);
        for (int x = 0; x < canvas.width; ++x) {
            const auto pixel = canvas.at(x, y);
            scanlines.push_back(pixel ? index.at(*pixel) : 0);
        }
    }

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(canvas.width));
    putU32(header, static_cast<std::uint32_t>(canvas.height));
    // 8 bits an index, colour type 3 (palette), deflate, adaptive filtering
    // (all rows use none), no interlace.
    header.insert(header.end(), {8, 3, 0, 0, 0});
    putChunk(png, "IHDR", header);

    std::vector<std::uint8_t> colours;
    if (clear)
        colours.insert(colours.end(), {0, 0, 0});
    for (const Rgb c : palette)
        colours.insert(colours.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                       static_cast<std::uint8_t>(c.b)});
    // An empty palette is not allowed even when every pixel is clear.
    if (colours.empty())
        colours.assign(3, 0);
    putChunk(png, "PLTE", colours);
    if (clear)
        putChunk(png, "tRNS", {0});
    putChunk(png, "IDAT", zlibCompress(scanlines, rowLength));
    putChunk(png, "IEND", {});
    return png;
}

} // namespace snoutsum
