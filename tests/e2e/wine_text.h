// Reference text drawn the way Wine's GDI draws a TrueType face, for reading
// the Windows program's dialogs. Wine rasterises with the system's FreeType,
// hinted, keeps a glyph's coverage in 17 levels and blends it into the
// background in a gamma-corrected space; Qt's painter shapes and greys small
// glyphs differently enough that a "0" and an "8" come out nearly as alike
// as its "0" and Wine's "0".
#pragma once

#include "tests/e2e/screen_reading.h"

#include <QString>

#include <string>

namespace rw {

// Dark on light, cropped to its ink; empty if the file cannot be read.
InkMap wineRenderedText(const QString& text, const std::string& fontFile, int pixelSize);

// A LineReader renderer that draws the way Wine does in the face of a file.
TextRenderer wineRenderer(const std::string& fontFile);

} // namespace rw
