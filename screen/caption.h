#pragma once
// The game's name and the texts built from it and the version. UTF-8.

#include <string>
#include <string_view>

namespace snoutsum {

inline constexpr std::string_view kGameName = "Snoutsum";

// The window's caption: the name, one ideographic space, "ver" and the version.
std::string windowCaption();

// What --version prints: the name, a space, the version.
std::string versionLine();

} // namespace snoutsum
