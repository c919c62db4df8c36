#pragma once
// How many device pixels the window gives each pixel of its 233 x 184 layout.

#include <optional>

namespace snoutsum::qt {

// Call before the application object exists. With no factor the window
// follows the desktop's scale factor rounded to a whole number, so every
// layout pixel is an exact block of device pixels; with one (from
// layout::kMinScale to layout::kMaxScale), exactly that.
void chooseScaleFactor(std::optional<int> factor);

} // namespace snoutsum::qt
