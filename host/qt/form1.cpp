#include "host/qt/form1.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "host/qt/form1_accessible.h"
#include "host/qt/qt_convert.h"
#include "screen/art/pictures.h"
#include "screen/caption.h"
#include "screen/colours.h"
#include "screen/layout.h"

namespace snoutsum::qt {

namespace {

// The icon at 32 and 64 pixels, each pixel a hard-edged block: what task
// bars and window switchers ask of a window, at 1x and 2x. Larger sizes come
// from the icon theme through the menu entry; every size held here is held
// twice in memory for as long as the game runs (here and in the window's
// icon property).
QIcon programIcon()
{
    const QImage art = toQImage(iconPicture());
    QIcon icon;
    for (const int factor : {1, 2})
        icon.addPixmap(
            QPixmap::fromImage(art.scaled(art.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}

} // namespace

Form1::Form1() :
    QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    // Before anything here tells accessibility of a change, so that the
    // window's interface is this host's from the first.
    installFormAccessibility();
    setWindowTitle(toQString(windowCaption()));
    setWindowIcon(programIcon());
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    setFocusPolicy(Qt::StrongFocus);
    // Black under the painted scene, as it was under the controls.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(colours::kBlack));
    setPalette(palette);
}

void Form1::sceneChanged() { update(); }

void Form1::centreOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The whole window, frame included, as far as the window manager has
    // told us its frame; until then the frame counts as nothing.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect available = screen->availableGeometry();
    QRect outer(QPoint(), size().grownBy(frame));
    outer.moveCenter(available.center());
    // On a screen smaller than the window the title bar stays reachable.
    outer.moveTopLeft(QPoint(std::max(outer.left(), available.left()), std::max(outer.top(), available.top())));
    // A window's position is that of its frame.
    move(outer.topLeft());
}

// Keys are taken here, ahead of Qt's own handling, so that Tab and the
// arrows never move keyboard focus.
bool Form1::event(QEvent* e)
{
    // The window manager reports the frame it put round the window only once
    // the window is up: centre again, frame and all, as soon as it is known.
    if (!centredWithFrame_ && isVisible() && windowHandle() && !windowHandle()->frameMargins().isNull()) {
        centredWithFrame_ = true;
        centreOnScreen();
    }
    if (e->type() == QEvent::KeyPress) {
        if (onKeyPress)
            onKeyPress(static_cast<const QKeyEvent&>(*e));
        return true;
    }
    return QWidget::event(e);
}

// The whole window from the scene, painted into the painter's picture at the
// screen's whole scale factor and put on the widget one picture pixel to one
// device pixel.
void Form1::paintEvent(QPaintEvent*)
{
    const QImage& picture = painter_.paintScene(scene_, layout::wholeScaleFactor(devicePixelRatioF()));
    QPainter(this).drawImage(QPoint(0, 0), picture);
}

} // namespace snoutsum::qt
