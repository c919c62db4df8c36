#pragma once
// The toolkit-free screen's plain types as Qt sees them.

#include <QColor>
#include <QImage>
#include <QString>
#include <string_view>

#include "host/rgb.h"
#include "screen/art/xpm.h"

namespace snoutsum::qt {

inline QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

inline QString toQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

// An opaque 32-bit image of the picture, one pixel per pixel.
QImage toQImage(const Picture& picture);

} // namespace snoutsum::qt
