// The PNG encoder, read back by a decoder of its own that follows the file
// format and deflate field by field: chunks and their CRCs, the zlib header
// and checksum, the fixed Huffman codes. Pictures must come back pixel for
// pixel, transparent pixels as transparent, and a canvas that cannot be a PNG
// is refused.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/art/icon_sizes.h"
#include "screen/art/pictures.h"
#include "screen/art/png.h"

namespace snoutsum {
namespace {

using Bytes = std::vector<std::uint8_t>;

// --- deflate, read back ------------------------------------------------------

// RFC 1951's length and distance tables, written out here again so the
// encoder's own are checked, not reused.
constexpr std::array<unsigned, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
// Symbol 257 + i takes kLengthExtra[i] extra bits added to kLengthBase[i]; e.g. symbol 265 is 11
// plus one bit, so 11 or 12, and symbol 285 is exactly 258 with no extra bits.
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance code d covers kDistanceBase[d] up to kDistanceBase[d] + 2^kDistanceExtra[d] - 1; the
// last code, 29, reaches 24577 + 8191 = 32768, the whole window.
constexpr std::array<unsigned, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Reads a byte range bit by bit, taking the low bit of each byte first, as deflate packs it. The
// position is kept in bits, so a block may end in the middle of a byte.
class BitReader {
public:
    // from and to are byte offsets, and to is exclusive, so reading past it throws instead of
    // running into the bytes that follow, such as the Adler-32.
    BitReader(const Bytes& bytes, std::size_t from, std::size_t to) : bytes_(bytes), bit_(from * 8), end_(to * 8)
    {
    }

    unsigned bit()
    {
        if (bit_ >= end_)
            throw std::runtime_error("deflate stream ends early");
        // >> binds tighter than &, so this shifts the wanted bit down to bit 0 and then masks it.
        const unsigned b = bytes_[bit_ / 8] >> (bit_ % 8) & 1U;
        ++bit_;
        return b;
    }
    // A value of n bits, least significant first.
    unsigned bits(int n)
    {
        unsigned v = 0;
        for (int i = 0; i < n; ++i)
            v |= bit() << i;
        return v;
    }
    // The next bit of a Huffman code, which comes most significant first.
    unsigned extend(unsigned code) { return code << 1 | bit(); }
    // Rounds up to the next whole byte, so the padding bits after the final block are skipped, as
    // deflate leaves them unused.
    std::size_t bytePosition() const { return (bit_ + 7) / 8; }

private:
    // Held by reference, so the vector must outlive the reader.
    const Bytes& bytes_;
    std::size_t bit_;
    std::size_t end_;
};

// One symbol of the fixed literal/length code (RFC 1951, 3.2.6): 7-bit codes
// 0000000-0010111 are 256-279, 8-bit 00110000-10111111 are 0-143 and
// 11000000-11000111 are 280-287, 9-bit 110010000-111111111 are 144-255.
unsigned fixedSymbol(BitReader& in)
{
    // Starts with seven bits because the shortest fixed codes are seven bits long; each longer
    // class only begins where the shorter codes' prefixes end.
    unsigned code = 0;
    for (int i = 0; i < 7; ++i)
        code = in.extend(code);
    if (code <= 0x17)
        return 256 + code;
    // Every 7-bit value above 0x17 is the prefix of a longer code; e.g. 0x18 extended by one bit
    // gives 0x30 or 0x31.
    code = in.extend(code);
    if (code >= 0x30 && code <= 0xBF)
        return code - 0x30;
    if (code >= 0xC0 && code <= 0xC7)
        return 280 + (code - 0xC0);
    code = in.extend(code);
    // Only the 8-bit values 0xC8 to 0xFF remain here, and extended they give 0x190 to 0x1FF, which
    // this maps onto 144 to 255; e.g. 110010000 is 144.
    return 144 + (code - 0x190);
}

// Inflates fixed-code blocks; any other block type is a failure here, since
// the encoder writes no other.
Bytes inflateFixed(BitReader& in)
{
    Bytes out;
    bool last = false;
    // Blocks follow one another until one has its final bit set. All of them write to the same
    // out, so a match may reach back into an earlier block.
    while (!last) {
        // The block header is BFINAL and then the 2-bit BTYPE, both read as
        // least-significant-first fields.
        last = in.bits(1) == 1;
        const unsigned type = in.bits(2);
        if (type != 1)
            throw std::runtime_error("block type " + std::to_string(type) + ", not the fixed codes");
        for (;;) {
            const unsigned symbol = fixedSymbol(in);
            if (symbol < 256) {
                out.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            // 256 ends only this block; the outer loop then reads the next block's header unless
            // this one was the last.
            if (symbol == 256)
                break;
            // 286 and 287 have fixed codes but no meaning, and they would index past the 29-entry
            // tables.
            if (symbol > 285)
                throw std::runtime_error("length symbol " + std::to_string(symbol) + " is reserved");
            const std::size_t l = symbol - 257;
            const std::size_t length = kLengthBase[l] + in.bits(kLengthExtra[l]);
            unsigned d = 0;
            // Fixed distance codes are plain five-bit values sent like Huffman codes, most
            // significant bit first, so they are read with extend rather than bits.
            for (int i = 0; i < 5; ++i)
                d = in.extend(d);
            // 30 and 31 are reserved, and they would index past kDistanceBase.
            if (d > 29)
                throw std::runtime_error("distance symbol " + std::to_string(d) + " is reserved");
            const std::size_t distance = kDistanceBase[d] + in.bits(kDistanceExtra[d]);
            // Without this check, out.size() - distance would wrap round and index far outside the
            // buffer.
            if (distance > out.size())
                throw std::runtime_error("a match reaches before the start");
            // Copying one byte at a time lets a match overlap what it writes: distance 1 with
            // length 258 repeats the last byte 258 times, which is how runs are coded.
            for (std::size_t i = 0; i < length; ++i)
                out.push_back(out[out.size() - distance]);
        }
    }
    return out;
}

// Big-endian, as PNG and zlib store their 32-bit fields.
std::uint32_t readU32(const Bytes& bytes, std::size_t at)
{
    if (at + 4 > bytes.size())
        throw std::runtime_error("file ends inside a 32-bit field");
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// A zlib stream: the header, the deflated data, the Adler-32 of what it holds.
Bytes zlibInflate(const Bytes& stream)
{
    // Two header bytes and four checksum bytes are the least a stream can have.
    if (stream.size() < 6)
        throw std::runtime_error("zlib stream too short");
    const unsigned cmf = stream[0], flg = stream[1];
    // The low four bits of CMF must be 8, meaning deflate, and the high four at most 7, meaning a
    // window of 2^(7+8) = 32768 bytes.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7)
        throw std::runtime_error("not deflate with a window of at most 32 KiB");
    // FLG is chosen so that the pair, read as a big-endian 16-bit number, divides by 31; e.g. 0x78
    // 0x01 is 30721 = 31 × 991.
    if ((cmf * 256 + flg) % 31 != 0)
        throw std::runtime_error("zlib header check fails");
    if (flg & 0x20)
        throw std::runtime_error("zlib stream wants a preset dictionary");
    // The reader stops four bytes short of the end, so a deflate stream that runs on into the
    // checksum throws.
    BitReader in(stream, 2, stream.size() - 4);
    const Bytes data = inflateFixed(in);
    // The last block must end in the byte just before the checksum, with only the padding bits of
    // that byte left unused.
    if (in.bytePosition() != stream.size() - 4)
        throw std::runtime_error("bytes left between the last block and the checksum");
    // Adler-32: a is 1 plus the sum of the bytes and b is the sum of the successive values of a,
    // both modulo 65521, so empty data gives 1.
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // b goes in the high half and a in the low half, and the pair is read big-endian.
    if (readU32(stream, stream.size() - 4) != (b << 16 | a))
        throw std::runtime_error("Adler-32 does not match");
    return data;
}

// --- PNG, read back ----------------------------------------------------------

// CRC-32 bit by bit, as the PNG standard's annex gives it.
std::uint32_t crc(const Bytes& bytes, std::size_t from, std::size_t size)
{
    // The reflected form: the polynomial is applied from the low bit, the register starts as all
    // ones, and the result is inverted at the end.
    std::uint32_t c = 0xFFFFFFFFU;
    for (std::size_t i = from; i < from + size; ++i) {
        c ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFU;
}

// Keeps the header fields raw and the chunk types in file order, so the tests can check both as
// well as the pixels.
struct DecodedPng {
    std::vector<std::string> chunkOrder;
    unsigned bitDepth = 0, colourType = 0, compression = 0, filter = 0, interlace = 0;
    std::vector<Rgb> palette;
    Bytes alphas; // tRNS: one alpha per leading palette entry
    Canvas canvas;
};

DecodedPng decodePng(const Bytes& png)
{
    // The fixed eight-byte signature that every PNG begins with.
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin()))
        throw std::runtime_error("no PNG signature");
    DecodedPng out;
    Bytes idat;
    std::size_t at = 8;
    // Each chunk is four bytes of length, four of type, length bytes of data and a four-byte CRC,
    // hence the step of 12 + length.
    while (at < png.size()) {
        const std::uint32_t length = readU32(png, at);
        if (at + 12 + length > png.size())
            throw std::runtime_error("chunk runs past the end of the file");
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // The CRC covers the type and the data but not the length field.
        if (readU32(png, at + 8 + length) != crc(png, at + 4, 4 + length))
            throw std::runtime_error(type + " chunk's CRC does not match");
        const Bytes data(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                         png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        // Every chunk is recorded, IEND and unknown types included; only the four types below are
        // read.
        out.chunkOrder.push_back(type);
        if (type == "IHDR") {
            if (length != 13)
                throw std::runtime_error("IHDR is not 13 bytes");
            out.canvas.width = static_cast<int>(readU32(data, 0));
            out.canvas.height = static_cast<int>(readU32(data, 4));
            out.bitDepth = data[8];
            out.colourType = data[9];
            out.compression = data[10];
            out.filter = data[11];
            out.interlace = data[12];
        } else if (type == "PLTE") {
            if (length % 3 != 0)
                throw std::runtime_error("PLTE is not whole colours");
            for (std::size_t i = 0; i < length; i += 3)
                out.palette.push_back({data[i], data[i + 1], data[i + 2]});
        } else if (type == "tRNS") {
            out.alphas = data;
        } else if (type == "IDAT") {
            // A zlib stream may be split over several IDAT chunks, so their data is joined before
            // inflating.
            idat.insert(idat.end(), data.begin(), data.end());
        }
        at += 12 + length;
    }
    // This is checked only after all chunks are read, so a file with no IHDR fails here with depth
    // and type still 0.
    if (out.bitDepth != 8 || out.colourType != 3)
        throw std::runtime_error("not an 8-bit palette image");

    const Bytes scanlines = zlibInflate(idat);
    const std::size_t w = static_cast<std::size_t>(out.canvas.width);
    // Each row is a filter-type byte followed by one palette index per pixel; e.g. a 3 x 2 image
    // has 2 × (3 + 1) = 8 bytes.
    if (scanlines.size() != (w + 1) * static_cast<std::size_t>(out.canvas.height))
        throw std::runtime_error("the pixel data is not height rows of width pixels");
    for (std::size_t row = 0; row < static_cast<std::size_t>(out.canvas.height); ++row) {
        if (scanlines[row * (w + 1)] != 0)
            throw std::runtime_error("a row uses a filter other than none");
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t index = scanlines[row * (w + 1) + 1 + x];
            if (index >= out.palette.size())
                throw std::runtime_error("a pixel indexes past the palette");
            // Entries beyond the tRNS data count as fully opaque, so a one-byte tRNS makes only
            // entry 0 transparent.
            const unsigned alpha = index < out.alphas.size() ? out.alphas[index] : 255;
            // A Canvas pixel is either a colour or nothing, so partial alpha has nowhere to go and
            // is refused.
            if (alpha != 0 && alpha != 255)
                throw std::runtime_error("a pixel is neither opaque nor transparent");
            out.canvas.pixels.push_back(alpha == 0 ? std::nullopt : std::optional<Rgb>(out.palette[index]));
        }
    }
    return out;
}

std::string show(const std::optional<Rgb>& c)
{
    return c ? "(" + std::to_string(c->r) + ", " + std::to_string(c->g) + ", " + std::to_string(c->b) + ")"
             : "transparent";
}

// A fatal assertion here ends only this helper, at the first differing size or pixel; the calling
// test then carries on.
void expectSameCanvas(const Canvas& expected, const Canvas& actual)
{
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    ASSERT_EQ(expected.pixels.size(), actual.pixels.size());
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            ASSERT_TRUE(expected.at(x, y) == actual.at(x, y))
                << "pixel " << x << ", " << y << ": wrote " << show(expected.at(x, y)) << ", read back "
                << show(actual.at(x, y));
}

// A canvas of one colour, or an all-transparent one when colour is empty.
Canvas filled(int width, int height, std::optional<Rgb> colour)
{
    return {width, height, std::vector<std::optional<Rgb>>(static_cast<std::size_t>(width * height), colour)};
}

// --- the tests -----------------------------------------------------------------

TEST(Png, EveryIconSizeComesBackPixelForPixel)
{
    // iconCanvas lays out each theme size by its own rule, so halved art, scaled art, and canvases
    // with and without margins all pass through the encoder.
    for (const int size : kIconSizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        const Canvas icon = iconCanvas(iconPicture(), size);
        const DecodedPng decoded = decodePng(encodePng(icon));
        EXPECT_EQ(decoded.compression, 0U);
        EXPECT_EQ(decoded.filter, 0U);
        EXPECT_EQ(decoded.interlace, 0U);
        expectSameCanvas(icon, decoded.canvas);
    }
}

TEST(Png, ChunksComeInTheOrderTheStandardRequires)
{
    // Opaque: no tRNS at all; with clear pixels tRNS sits between PLTE and IDAT.
    EXPECT_EQ(decodePng(encodePng(iconCanvas(iconPicture(), 32))).chunkOrder,
              (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    // 48 has an 8-pixel clear margin round the 32-pixel art, while 32 is filled edge to edge,
    // which is why only the second needs tRNS.
    EXPECT_EQ(decodePng(encodePng(iconCanvas(iconPicture(), 48))).chunkOrder,
              (std::vector<std::string>{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}));
}

TEST(Png, TransparentIsOneEntryAndTheColoursStayOpaque)
{
    Canvas canvas = filled(3, 2, Rgb{10, 20, 30});
    canvas.pixels[1] = std::nullopt;
    canvas.pixels[4] = Rgb{0, 0, 0};
    // The canvas holds three distinct values: the fill, transparent and black, hence three palette
    // entries.
    const DecodedPng decoded = decodePng(encodePng(canvas));
    // A tRNS of the single byte 0 means transparent took palette index 0, and every later entry
    // defaults to opaque.
    EXPECT_EQ(decoded.alphas, (Bytes{0}));
    EXPECT_EQ(decoded.palette.size(), 3U);
    expectSameCanvas(canvas, decoded.canvas);
}

TEST(Png, AllTransparentStillHasAPalette)
{
    const Canvas clear = filled(5, 5, std::nullopt);
    const DecodedPng decoded = decodePng(encodePng(clear));
    // A palette image needs a PLTE even with no colours; without one, decodePng would find every
    // index past the palette.
    EXPECT_FALSE(decoded.palette.empty());
    expectSameCanvas(clear, decoded.canvas);
}

TEST(Png, TwoHundredAndFiftySixColoursFitAndOneMoreDoesNot)
{
    Canvas canvas = filled(256, 1, std::nullopt);
    for (int x = 0; x < 256; ++x)
        canvas.pixels[static_cast<std::size_t>(x)] = Rgb{x, 255 - x, x / 2};
    expectSameCanvas(canvas, decodePng(encodePng(canvas)).canvas);

    // Transparent takes an entry of its own.
    canvas.width = 257;
    // The canvas is now 257 x 1: 256 colours plus the transparent entry make 257, one more than an
    // 8-bit index can address.
    canvas.pixels.push_back(std::nullopt);
    EXPECT_THROW(encodePng(canvas), PngError);
    // 257 colours with no transparent pixel are one too many as well.
    canvas.pixels.back() = Rgb{1, 2, 3};
    EXPECT_THROW(encodePng(canvas), PngError);
}

TEST(Png, RefusesWhatCannotBeAPng)
{
    EXPECT_THROW(encodePng(filled(0, 4, Rgb{})), PngError);
    EXPECT_THROW(encodePng(filled(4, 0, Rgb{})), PngError);
    // A width of 4097 is refused; the height of 1 keeps width the only value out of range.
    EXPECT_THROW(encodePng(filled(4097, 1, Rgb{})), PngError);
    Canvas shortOfPixels = filled(4, 4, Rgb{});
    shortOfPixels.pixels.pop_back();
    // 15 pixels for a 4 x 4 canvas.
    EXPECT_THROW(encodePng(shortOfPixels), PngError);
    // Channels outside 0 to 255 cannot be stored in a PLTE byte.
    EXPECT_THROW(encodePng(filled(2, 2, Rgb{256, 0, 0})), PngError);
    EXPECT_THROW(encodePng(filled(2, 2, Rgb{0, -1, 0})), PngError);
}

TEST(Png, PixelArtIsCompressedByRunsAndRepeatedRows)
{
    // The 256-pixel icon is 8 x 8 blocks: its 65 792 bytes of scanlines must
    // shrink to a small fraction, or the matches are not being found.
    const Canvas icon = iconCanvas(iconPicture(), 256);
    const Bytes png = encodePng(icon);
    // The limit of 65792 / 20 = 3289 bytes applies to the whole file, chunk headers and palette
    // included.
    EXPECT_LT(png.size(), 65792U / 20) << "the 256 x 256 icon took " << png.size() << " bytes";
}

// The compressor on its own, on data of every shape it meets: long runs
// (past the longest match of 258), rows repeating at distances that need
// extra bits, bytes of every value, and nothing at all.
TEST(Zlib, RoundTripsDataOfEveryShape)
{
    // A fixed seed makes the random rows and the noise the same on every run, so a failure
    // reproduces.
    std::mt19937 random(20261212);
    // Each case pairs its data with the row length that is passed to zlibCompress as its second
    // argument.
    std::vector<std::pair<std::string, std::pair<Bytes, std::size_t>>> cases;
    cases.push_back({"empty", {Bytes{}, 1}});
    cases.push_back({"one byte", {Bytes{42}, 1}});
    cases.push_back({"a run of 1000", {Bytes(1000, 7), 1000}});
    Bytes everyValue;
    // 37 is odd, so i × 37 mod 256 walks through all 256 byte values, three times over the 768
    // bytes.
    for (int i = 0; i < 256 * 3; ++i)
        everyValue.push_back(static_cast<std::uint8_t>(i * 37 % 256));
    cases.push_back({"every byte value", {everyValue, 256}});
    // A row of 4097 needs distance code 24, and 32768 is the farthest distance deflate has: code
    // 29 with all its extra bits set.
    for (const std::size_t row : {3U, 97U, 1025U, 4097U, 32768U}) {
        // A random row repeated, with a changed byte now and then.
        Bytes rowBytes(row);
        for (auto& b : rowBytes)
            b = static_cast<std::uint8_t>(random() % 4);
        Bytes data;
        for (int r = 0; r < 3; ++r) {
            data.insert(data.end(), rowBytes.begin(), rowBytes.end());
            // Copy r has its byte r from its end flipped, so no two copies are identical and
            // matches must break around the change.
            data[data.size() - 1 - static_cast<std::size_t>(r)] ^= 0xFF;
        }
        cases.push_back({"rows of " + std::to_string(row), {data, row}});
    }
    Bytes noise(5000);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(random());
    // Random bytes give the matcher almost nothing to find, so this case is mostly literals.
    cases.push_back({"noise", {noise, 100}});

    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        const auto& [data, rowLength] = input;
        Bytes back;
        // ASSERT_NO_THROW turns any format error the reader finds into a test failure that names
        // the case.
        ASSERT_NO_THROW(back = zlibInflate(zlibCompress(data, rowLength)));
        EXPECT_TRUE(back == data) << "read back " << back.size() << " bytes of " << data.size();
    }
}

TEST(Zlib, ARowFurtherBackThanTheWindowIsNotReferred)
{
    // Rows longer than deflate's 32 KiB window: the compressor must fall
    // back to runs and literals rather than write a distance deflate lacks.
    std::mt19937 random(32769);
    // With 32769 bytes, the second copy starts one byte beyond the 32768-byte distance limit.
    Bytes row(32769);
    for (auto& b : row)
        b = static_cast<std::uint8_t>(random());
    Bytes data = row;
    data.insert(data.end(), row.begin(), row.end());
    // inflateFixed throws on a distance code above 29, and no code can express more than 32768, so
    // a reference to the whole row could not be read back.
    EXPECT_TRUE(zlibInflate(zlibCompress(data, row.size())) == data);
}

} // namespace
} // namespace snoutsum
