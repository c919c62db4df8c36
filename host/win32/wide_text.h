#pragma once
// The game's texts are UTF-8; the wide-character API wants UTF-16.

#include <string>

namespace snoutsum {

std::wstring toWide(const std::string& utf8);

} // namespace snoutsum
