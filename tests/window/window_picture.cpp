// The Qt window's drawing area as a PNG file, after a seeded deal, a list of
// keys and climb ticks up to a given place of the pig: the picture the
// browser test holds the page's canvas against, in the same phase.
// Usage: window_picture OUTPUT.png SEED [KEY...] [--hog-top TOP]
// KEY is a Qt key name without "Key_" (Left, Up, Right, Down, Z, X...).
// Runs on Qt's offscreen platform: no display needed.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/qt/form1.h"
#include "host/qt/qt_host.h"
#include "rules/game.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_picture OUTPUT.png SEED [KEY...] [--hog-top TOP]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    snoutsum::qt::Form1 form;
    snoutsum::qt::QtHost host(
        form, snoutsum::ClockRandom(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10))));
    snoutsum::Game game(host);
    host.bind(game);
    game.Form_Load();
    form.show();

    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--hog-top" && i + 1 < argc) {
            const int top = std::atoi(argv[++i]);
            // Climb ticks straight to the handler, as many as the pig needs.
            for (int tick = 0; form.scene().hog().top != top; ++tick) {
                if (tick > 2000 || !game.started) {
                    std::fprintf(stderr, "window_picture: the pig never stood at %d\n", top);
                    return 1;
                }
                game.Timer1_Timer();
            }
            continue;
        }
        const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(arg));
        if (sequence.isEmpty()) {
            std::fprintf(stderr, "window_picture: unknown key %s\n", arg.c_str());
            return 2;
        }
        QKeyEvent press(QEvent::KeyPress, sequence[0].key(), Qt::NoModifier);
        QApplication::sendEvent(&form, &press);
    }
    app.processEvents();
    const QImage picture = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "window_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
