#pragma once
// The game's one window and its controls, laid out once at creation. It
// draws and it reports key presses; what they mean is decided elsewhere.

#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>

#include "host/host_services.h"
#include "host/qt/controls.h"

class QKeyEvent;

namespace snoutsum {

class Form1 : public QWidget {
public:
    Form1();

    // Every key press, auto-repeats included, before any control sees it.
    std::function<void(const QKeyEvent&)> onKeyPress;

    // Label(10 * column + row) for the 20 board tiles.
    Tile& label(int index);
    QLabel& scoreValue() { return *scoreValue_; }
    Sprite& hog() { return *hog_; }
    PictureBox& title() { return *title_; }

    // Puts the whole window, frame included, in the middle of the available
    // area of its screen, its title bar on the screen.
    void centreOnScreen();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    std::array<Tile*, kTileSlots> labels_{};
    QLabel* scoreValue_ = nullptr;
    Sprite* hog_ = nullptr;
    PictureBox* title_ = nullptr;
    bool centredWithFrame_ = false;
};

} // namespace snoutsum
