#pragma once
// The game's one window: a single widget that paints the scene, all of it,
// whenever it has changed or the window system asks. It draws and it reports
// key presses; what they mean is decided elsewhere.

#include <QWidget>
#include <functional>

#include "host/qt/qt_painter.h"
#include "screen/scene.h"

class QKeyEvent;

namespace snoutsum::qt {

class Form1 : public QWidget {
public:
    Form1();

    // Every key press, auto-repeats included.
    std::function<void(const QKeyEvent&)> onKeyPress;

    // What the window shows: the controls' state, as the host sets it.
    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }
    // The scene changed: the window paints it again on the event loop's
    // next pass, however many changes come before.
    void sceneChanged();

    // Puts the whole window, frame included, in the middle of the available
    // area of its screen, its title bar on the screen.
    void centreOnScreen();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    Scene scene_;
    QtPainter painter_;
    bool centredWithFrame_ = false;
};

} // namespace snoutsum::qt
