#pragma once
// The game's texts are UTF-8; the wide-character API wants UTF-16.

#include <string>
#include <string_view>

namespace snoutsum::win32 {

std::wstring toWide(std::string_view utf8);
// A lone surrogate (which a command line may hold) becomes U+FFFD.
std::string toUtf8(std::wstring_view wide);

} // namespace snoutsum::win32
