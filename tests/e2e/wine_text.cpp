#include "tests/e2e/wine_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace rw {

namespace {

// Wine keeps a glyph's coverage in sixteenths (GDI's 17 grey levels) and
// blends it into a light background in a gamma-corrected space; a gamma of 2
// reproduces its message boxes closely: ink = 1 - (1 - coverage)^(1/2).
constexpr int kCoverageSteps = 16;
constexpr double kGamma = 2.0;

} // namespace

InkMap wineRenderedText(const QString& text, const std::string& fontFile, int pixelSize)
{
    FT_Library libraryHandle = nullptr;
    if (FT_Init_FreeType(&libraryHandle) != 0)
        return {};
    const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library(libraryHandle, FT_Done_FreeType);
    FT_Face faceHandle = nullptr;
    if (FT_New_Face(library.get(), fontFile.c_str(), 0, &faceHandle) != 0)
        return {};
    const std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> face(faceHandle, FT_Done_Face);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return {};
    // Room for every glyph at an em and a half wide and three ems high, the
    // baseline two ems down.
    const QList<uint> codes = text.toUcs4();
    InkMap canvas;
    canvas.width = static_cast<int>(codes.size() + 2) * pixelSize * 3 / 2;
    canvas.height = 3 * pixelSize;
    canvas.ink.assign(static_cast<size_t>(canvas.width * canvas.height), 0.0f);
    int pen = pixelSize;
    const int baseline = 2 * pixelSize;
    for (const uint code : codes) {
        // Hinted as FreeType does by default, with no kerning, as GDI draws.
        if (FT_Load_Char(face.get(), code, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face.get()->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return {};
        const FT_GlyphSlot glyph = face.get()->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = pen + glyph->bitmap_left + static_cast<int>(column);
                const int y = baseline - glyph->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
                    continue;
                const int raw = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column];
                const double coverage = std::round(raw * kCoverageSteps / 255.0) / kCoverageSteps;
                float& ink = canvas.ink[static_cast<size_t>(y * canvas.width + x)];
                ink = std::max(ink, static_cast<float>(1.0 - std::pow(1.0 - coverage, 1.0 / kGamma)));
            }
        pen += static_cast<int>((glyph->advance.x + 32) >> 6);
    }
    const QRect bounds = canvas.inkBounds(0.0f);
    return bounds.isNull() ? InkMap{} : canvas.cropped(bounds);
}

TextRenderer wineRenderer(const std::string& fontFile)
{
    // GDI places every glyph on a whole pixel: one way for each text.
    return {QStringLiteral("%1 as Wine draws it").arg(QString::fromStdString(fontFile)),
            [fontFile](const QString& text, int pixelSize) {
                return std::vector<InkMap>{wineRenderedText(text, fontFile, pixelSize)};
            }};
}

} // namespace rw
