/*
 * Copies a Picture into a Qt image one pixel at a time, each Rgb becoming an opaque 32-bit pixel.
 */
#include "host/qt/qt_convert.h"

namespace snoutsum::qt {

QImage toQImage(const Picture& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = picture.at(x, y);
            // qRgb sets full alpha, matching the opaque RGB32 format.
            image.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    return image;
}

} // namespace snoutsum::qt
