#include "host/qt/scaling.h"

#include <QByteArray>
#include <QGuiApplication>

namespace snoutsum::qt {

void chooseScaleFactor(std::optional<int> factor)
{
    if (factor) {
        // The desktop's own factor is set aside, and this one is the only one.
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        qputenv("QT_SCALE_FACTOR", QByteArray::number(*factor));
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
        return;
    }
    // Fractional factors would put layout lines between device pixels and
    // smear the pixel art: 150 % becomes 2, 125 % becomes 1.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

} // namespace snoutsum::qt
