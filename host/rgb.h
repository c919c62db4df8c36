#pragma once
// A colour as red, green, blue, each 0 to 255.

namespace snoutsum {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend constexpr auto operator<=>(const Rgb&, const Rgb&) = default;
};

} // namespace snoutsum
