// The Qt floor: an empty, fixed-size QWidget of the game's size, placed where
// the game places its window, and nothing else. What the game costs beyond
// this is the game's own.

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "screen/layout.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Snoutsum floor Qt"));
    window.setFixedSize(snoutsum::layout::kClientWidth, snoutsum::layout::kClientHeight);
    // Centred as the game centres itself before it shows (no frame known yet).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect outer(QPoint(), window.size());
        outer.moveCenter(screen->availableGeometry().center());
        window.move(outer.topLeft());
    }
    window.show();
    return app.exec();
}
