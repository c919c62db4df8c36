#pragma once
// The toolkit-free screen's plain types as Qt sees them.

#include <QColor>
#include <QImage>
#include <QString>
#include <string>

#include "host/rgb.h"
#include "screen/art/xpm.h"

namespace snoutsum {

inline QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

inline QString toQString(const std::string& utf8) { return QString::fromStdString(utf8); }

// An opaque 32-bit image of the picture, one pixel per pixel.
QImage toQImage(const Picture& picture);

} // namespace snoutsum
