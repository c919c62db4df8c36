// The Qt floor with text: the empty window of qt_floor.cpp with one line in a
// QLabel. Whatever draws text in Qt pays for fontconfig and FreeType, so what
// the game costs beyond this window is its own, not the toolkit's.

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include "screen/layout.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Snoutsum floor Qt label"));
    window.setFixedSize(snoutsum::layout::kClientWidth, snoutsum::layout::kClientHeight);
    QLabel label(QStringLiteral("SCORE 0"), &window);
    label.move(snoutsum::layout::kScoreCaption.left, snoutsum::layout::kScoreCaption.top);
    // Centred as the game centres itself before it shows (no frame known yet).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect outer(QPoint(), window.size());
        outer.moveCenter(screen->availableGeometry().center());
        window.move(outer.topLeft());
    }
    window.show();
    return app.exec();
}
