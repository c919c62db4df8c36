#pragma once
// The game in its Qt window, as start-up builds it, for the offscreen tests.

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include "host/qt/form1.h"
#include "host/qt/qt_host.h"
#include "host/rgb.h"
#include "rules/game.h"

namespace snoutsum::test {

inline QRgb rgb(Rgb c) { return qRgb(c.r, c.g, c.b); }

struct Window {
    qt::Form1 form;
    qt::QtHost host{form};
    Game game{host};

    Window()
    {
        host.bind(game);
        game.Form_Load();
        form.show();
    }

    // The drawing area in device pixels.
    QImage grab() { return form.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void press(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, qtKey, mods);
        QApplication::sendEvent(&form, &e);
    }
};

} // namespace snoutsum::test
