#pragma once
// The faces the window asks for, by family name (UTF-8).

namespace snoutsum::fonts {

// The tiles' face, full-width letters and all: "ＭＳ Ｐゴシック".
inline constexpr const char* kTileFace = "ＭＳ Ｐゴシック";
// The free face drawn to the same metrics, for systems without the first.
inline constexpr const char* kTileFallbackFace = "IPAPGothic";

} // namespace snoutsum::fonts
