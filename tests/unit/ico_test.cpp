// The .ico encoder, read back by a decoder of its own that follows the file
// format field by field: the program icon must come back pixel for pixel in
// the standard palette, and a picture that cannot be an icon is refused.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/art/ico.h"
#include "screen/art/pictures.h"

namespace snoutsum {
namespace {

// The standard 16 colours in Windows' order, written out here again so the
// encoder's own table is checked, not reused.
const std::array<Rgb, 16> kStandard = {{{0, 0, 0},
                                        {128, 0, 0},
                                        {0, 128, 0},
                                        {128, 128, 0},
                                        {0, 0, 128},
                                        {128, 0, 128},
                                        {0, 128, 128},
                                        {192, 192, 192},
                                        {128, 128, 128},
                                        {255, 0, 0},
                                        {0, 255, 0},
                                        {255, 255, 0},
                                        {0, 0, 255},
                                        {255, 0, 255},
                                        {0, 255, 255},
                                        {255, 255, 255}}};

// Everything a reader of the file sees, field by field.
struct DecodedIco {
    unsigned reserved = 0, type = 0, count = 0;
    // ICONDIRENTRY
    unsigned entryWidth = 0, entryHeight = 0, colourCount = 0, entryReserved = 0, planes = 0, bitCount = 0;
    std::uint32_t bytesInRes = 0, imageOffset = 0;
    // BITMAPINFOHEADER
    std::uint32_t headerSize = 0, compression = 0, sizeImage = 0, xPerMetre = 0, yPerMetre = 0, coloursUsed = 0,
                  coloursImportant = 0;
    std::int32_t width = 0, height = 0;
    unsigned bmPlanes = 0, bmBitCount = 0;
    std::vector<Rgb> palette;
    std::vector<unsigned> paletteReserved;
    Picture picture; // top row first, as the game's pictures are
    bool paddingClear = true;
    bool maskClear = true;
};

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    unsigned u8(std::size_t at) const { return bytes_.at(at); }
    unsigned u16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; }

private:
    const std::vector<std::uint8_t>& bytes_;
};

// Reads a one-image, 4-bit .ico. Failures are gtest assertions: the caller
// checks HasFatalFailure().
void decode(const std::vector<std::uint8_t>& bytes, DecodedIco& ico)
{
    const Reader in(bytes);
    ASSERT_GE(bytes.size(), 6u + 16u + 40u);
    ico.reserved = in.u16(0);
    ico.type = in.u16(2);
    ico.count = in.u16(4);
    ico.entryWidth = in.u8(6);
    ico.entryHeight = in.u8(7);
    ico.colourCount = in.u8(8);
    ico.entryReserved = in.u8(9);
    ico.planes = in.u16(10);
    ico.bitCount = in.u16(12);
    ico.bytesInRes = in.u32(14);
    ico.imageOffset = in.u32(18);
    ASSERT_EQ(std::size_t{ico.imageOffset} + ico.bytesInRes, bytes.size()) << "the image should end the file";

    const std::size_t h0 = ico.imageOffset;
    ico.headerSize = in.u32(h0);
    ico.width = static_cast<std::int32_t>(in.u32(h0 + 4));
    ico.height = static_cast<std::int32_t>(in.u32(h0 + 8));
    ico.bmPlanes = in.u16(h0 + 12);
    ico.bmBitCount = in.u16(h0 + 14);
    ico.compression = in.u32(h0 + 16);
    ico.sizeImage = in.u32(h0 + 20);
    ico.xPerMetre = in.u32(h0 + 24);
    ico.yPerMetre = in.u32(h0 + 28);
    ico.coloursUsed = in.u32(h0 + 32);
    ico.coloursImportant = in.u32(h0 + 36);
    ASSERT_EQ(ico.headerSize, 40u);
    ASSERT_EQ(ico.bmBitCount, 4u);
    ASSERT_TRUE(ico.coloursUsed == 0 || ico.coloursUsed == 16) << ico.coloursUsed;
    ASSERT_GT(ico.width, 0);
    ASSERT_GT(ico.height, 0);
    ASSERT_EQ(ico.height % 2, 0) << "the height counts colours and mask";

    const std::size_t p0 = h0 + 40;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t at = p0 + 4 * i;
        ico.palette.push_back(
            Rgb{static_cast<int>(in.u8(at + 2)), static_cast<int>(in.u8(at + 1)), static_cast<int>(in.u8(at))});
        ico.paletteReserved.push_back(in.u8(at + 3));
    }

    // Rows are bottom-up and padded to whole 32-bit words.
    const auto w = static_cast<std::size_t>(ico.width);
    const auto h = static_cast<std::size_t>(ico.height / 2);
    const std::size_t colourStride = (w * 4 + 31) / 32 * 4;
    const std::size_t maskStride = (w + 31) / 32 * 4;
    const std::size_t xor0 = p0 + 64;
    const std::size_t and0 = xor0 + h * colourStride;
    ASSERT_EQ(and0 + h * maskStride, bytes.size()) << "the bitmaps should fill the image exactly";

    ico.picture = Picture{ico.width, ico.height / 2, std::vector<Rgb>(w * h)};
    for (std::size_t row = 0; row < h; ++row) {
        const std::size_t y = h - 1 - row;
        for (std::size_t x = 0; x < w; ++x) {
            const unsigned byte = in.u8(xor0 + row * colourStride + x / 2);
            ico.picture.pixels[y * w + x] = ico.palette[x % 2 == 0 ? byte >> 4 : byte & 0xF];
        }
        // The unused low nibble of an odd last pixel and the padding bytes.
        if (w % 2 == 1 && (in.u8(xor0 + row * colourStride + w / 2) & 0xF) != 0)
            ico.paddingClear = false;
        for (std::size_t b = (w + 1) / 2; b < colourStride; ++b)
            if (in.u8(xor0 + row * colourStride + b) != 0)
                ico.paddingClear = false;
    }
    for (std::size_t at = and0; at < bytes.size(); ++at)
        if (in.u8(at) != 0)
            ico.maskClear = false;
}

void expectStandardIcoFor(const Picture& art, const DecodedIco& ico)
{
    EXPECT_EQ(ico.reserved, 0u);
    EXPECT_EQ(ico.type, 1u) << "1 is an icon, 2 a cursor";
    EXPECT_EQ(ico.count, 1u);
    // A side of 256 is stored as 0 in the directory's one byte.
    EXPECT_EQ(ico.entryWidth, static_cast<unsigned>(art.width % 256));
    EXPECT_EQ(ico.entryHeight, static_cast<unsigned>(art.height % 256));
    EXPECT_EQ(ico.colourCount, 16u);
    EXPECT_EQ(ico.entryReserved, 0u);
    EXPECT_EQ(ico.planes, 1u);
    EXPECT_EQ(ico.bitCount, 4u);
    EXPECT_EQ(ico.imageOffset, 22u) << "the image follows the directory and its one entry";

    EXPECT_EQ(ico.width, art.width);
    EXPECT_EQ(ico.height, 2 * art.height);
    EXPECT_EQ(ico.bmPlanes, 1u);
    EXPECT_EQ(ico.compression, 0u) << "BI_RGB";
    EXPECT_EQ(ico.sizeImage, ico.bytesInRes - 40 - 64) << "the two bitmaps' size, if given, must be right";

    for (std::size_t i = 0; i < kStandard.size(); ++i) {
        EXPECT_EQ(ico.palette[i], kStandard[i]) << "palette entry " << i;
        EXPECT_EQ(ico.paletteReserved[i], 0u) << "palette entry " << i;
    }
    EXPECT_TRUE(ico.paddingClear);
    EXPECT_TRUE(ico.maskClear) << "a set mask bit makes a pixel transparent";

    ASSERT_EQ(ico.picture.width, art.width);
    ASSERT_EQ(ico.picture.height, art.height);
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            const Rgb want = art.at(x, y), got = ico.picture.at(x, y);
            EXPECT_EQ(got, want) << "pixel " << x << ", " << y << ": (" << got.r << ", " << got.g << ", " << got.b
                                 << ") instead of (" << want.r << ", " << want.g << ", " << want.b << ")";
        }
}

TEST(Ico, TheProgramIconComesBackAsA32By32FourBitImage)
{
    const Picture& art = iconPicture();
    DecodedIco ico;
    decode(encodeIco(art), ico);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(ico.width, 32);
    EXPECT_EQ(ico.height, 64);
    EXPECT_EQ(ico.bytesInRes, 40u + 64u + 32u * 16u + 32u * 4u);
    expectStandardIcoFor(art, ico);
}

// Pictures of other sizes in a pattern where no pixel has the colour of its
// right or lower neighbour, so rows out of order, swapped nibbles or a pixel
// written into the padding all show.
struct SizeCase {
    const char* name;
    int width, height;
};

class IcoSizes : public ::testing::TestWithParam<SizeCase> {};

Picture patterned(int width, int height)
{
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(kStandard[static_cast<std::size_t>(3 * x + 7 * y) % kStandard.size()]);
    return p;
}

TEST_P(IcoSizes, RoundTripWithPaddedRows)
{
    const Picture art = patterned(GetParam().width, GetParam().height);
    DecodedIco ico;
    decode(encodeIco(art), ico);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    expectStandardIcoFor(art, ico);
}

INSTANTIATE_TEST_SUITE_P(Ico, IcoSizes,
                         ::testing::Values(SizeCase{"OnePixel", 1, 1}, SizeCase{"OddWidthPaddedRows", 3, 2},
                                           SizeCase{"EightWideNoPadding", 8, 3},
                                           SizeCase{"MaskRowOfTwoWords", 33, 2}, SizeCase{"TallAndNarrow", 5, 17},
                                           SizeCase{"LargestSide", 256, 2}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// Pictures that cannot become such an icon, and a piece of the message that
// says why.
struct RefusedCase {
    const char* name;
    Picture picture;
    std::string says;
};

class IcoRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(IcoRefuses, WithAClearMessage)
{
    try {
        encodeIco(GetParam().picture);
        FAIL() << "encoded without complaint";
    } catch (const IcoError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
    }
}

Picture withPixel(Picture p, int x, int y, Rgb colour)
{
    p.pixels.at(static_cast<std::size_t>(y * p.width + x)) = colour;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Ico, IcoRefuses,
    ::testing::Values(RefusedCase{"NearlySilver", withPixel(patterned(4, 4), 2, 3, Rgb{192, 192, 193}),
                                  "(192, 192, 193) at pixel 2, 3 is not one of the standard 16 colours"},
                      RefusedCase{"SpritePink", withPixel(patterned(32, 32), 31, 0, Rgb{255, 181, 173}),
                                  "(255, 181, 173)"},
                      // The sprite's pole grey (132) is no standard colour: the sprite
                      // cannot stand in for the icon.
                      RefusedCase{"TheSprite", hogPicture(), "(132, 132, 132) at pixel 0, 0"},
                      RefusedCase{"Empty", Picture{0, 0, {}}, "0 x 0"},
                      RefusedCase{"TooWide", patterned(257, 1), "257 x 1"},
                      RefusedCase{"TooTall", patterned(1, 257), "1 x 257"},
                      RefusedCase{"PixelsMissing", Picture{2, 2, {Rgb{}, Rgb{}, Rgb{}}}, "3 pixels"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

} // namespace
} // namespace snoutsum
