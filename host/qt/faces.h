#pragma once
// The window's two faces as Qt fonts.

#include <QFont>

namespace snoutsum::qt {

// Fonts of the given pixel size: the proportional gothic of the tiles and the
// score, and the fixed-pitch gothic of the title panel.
QFont gothicFont(int pixelSize);
QFont titleFont(int pixelSize);

} // namespace snoutsum::qt
