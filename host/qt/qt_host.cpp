/*
 * Joins the shared host logic to Qt. The window's key presses become virtual key codes and a
 * Shift/Control/Alt mask for keyPressed, and the next tick's due time arms or stops the monotonic
 * wake-up. A message runs as a modal dialog. Scene and score changes go to the window's repaint
 * and its screen-reader announcement.
 */
#include "host/qt/qt_host.h"

#include <QKeyEvent>

#include "host/qt/form1.h"
#include "host/qt/form1_accessible.h"
#include "host/qt/message_box.h"
#include "host/qt/qt_convert.h"
#include "host/virtual_keys.h"

namespace snoutsum::qt {

std::int16_t virtualKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return key::Left;
    case Qt::Key_Up: return key::Up;
    case Qt::Key_Right: return key::Right;
    case Qt::Key_Down: return key::Down;
    case Qt::Key_Space: return key::Space;
    // The main Return key and the keypad's Enter both give the same virtual code.
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::Return;
    case Qt::Key_Escape: return key::Escape;
    case Qt::Key_Shift: return key::Shift;
    case Qt::Key_Control: return key::Control;
    case Qt::Key_Alt: return key::Alt;
    default: break;
    }
    // Qt names letters by their capital whatever the shift state, and the
    // digits by their ASCII codes, as the virtual codes do.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<std::int16_t>(qtKey);
    // Every other key, such as punctuation or the function keys, reaches the game as Unlisted.
    return key::Unlisted;
}

QtHost::QtHost(Form1& window, ClockRandom random) :
    HostBase(window.scene(), random), window_(window), wake_([this] { wake(); })
{
    window_.onKeyPress = [this](const QKeyEvent& e) {
        const Qt::KeyboardModifiers m = e.modifiers();
        keyPressed(virtualKeyCode(e.key()),
                   key::shiftMask(m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier));
    };
}

void QtHost::scheduleWake(std::optional<Duration> due)
{
    // No due time means no tick is pending, so the timer is disarmed rather than left to fire.
    if (due)
        wake_.wakeAt(*due);
    else
        wake_.stop();
}

HostBase::MessageEnd QtHost::openMessage(const std::string& prompt, const std::string& title)
{
    MessageBox box(toQString(title), toQString(prompt), &window_);
    // exec blocks in a nested event loop until the box closes; whatever closed it, the result is
    // Dismissed.
    box.exec();
    return MessageEnd::Dismissed;
}

void QtHost::sceneChanged() { window_.sceneChanged(); }

void QtHost::scoreChanged() { announceScoreChanged(window_); }

} // namespace snoutsum::qt
