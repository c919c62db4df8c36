#pragma once
// The faces the window asks for, by family name (UTF-8): the design's own
// face first, then the free face drawn to the same metrics for systems that
// lack it.

namespace snoutsum::fonts {

// The tiles and the score: the proportional gothic, "ＭＳ Ｐゴシック".
inline constexpr const char* kTileFace = "ＭＳ Ｐゴシック";
// Its English name, under which a font list may hold it instead.
inline constexpr const char* kTileFaceEnglish = "MS PGothic";
inline constexpr const char* kTileFallbackFace = "IPAPGothic";

// The title panel: the same gothic in its fixed-pitch cut, "ＭＳ ゴシック".
// Its Latin letters are half an em wide, so the 35-point name and its shadow
// fit inside the window with room to spare, where the proportional cut runs
// past the right edge; and it has the halfwidth brackets, dots and arrows of
// the key list.
inline constexpr const char* kTitleFace = "ＭＳ ゴシック";
inline constexpr const char* kTitleFaceEnglish = "MS Gothic";
inline constexpr const char* kTitleFallbackFace = "IPAGothic";

} // namespace snoutsum::fonts
