#include "host/qt/qt_host.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "host/qt/form1.h"
#include "host/qt/qt_convert.h"
#include "host/virtual_keys.h"
#include "screen/colours.h"
#include "screen/title_screen.h"

namespace snoutsum {

std::int16_t virtualKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return key::Left;
    case Qt::Key_Up: return key::Up;
    case Qt::Key_Right: return key::Right;
    case Qt::Key_Down: return key::Down;
    case Qt::Key_Space: return key::Space;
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
    return key::Unlisted;
}

namespace {

// What a title bar keeps beside its caption: an icon and up to three buttons.
constexpr int kCaptionButtonRoom = 4 * 24;

// A title bar's face is usually a bold one a little larger than a box's
// text. The caption is measured in the box's own face made this much larger
// instead: measuring it in bold would load the bold face's file (about
// 0.2 MiB) only to size a spacer.
constexpr double kCaptionFaceScale = 1.4;

// A message box fits itself to its short text, and a window manager then cuts
// its caption ("GAME O..."). A title bar also holds the frame's buttons and
// margins: room for the caption twice over, in a face as large as the title
// bar's, holds it in full under the usual window managers.
void widenForCaption(QMessageBox& box)
{
    QFont captionFont = box.font();
    captionFont.setPointSizeF(captionFont.pointSizeF() * kCaptionFaceScale);
    const int width = 2 * QFontMetrics(captionFont).horizontalAdvance(box.windowTitle()) + kCaptionButtonRoom;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid)
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0,
                      1, grid->columnCount());
}

} // namespace

QtHost::QtHost(Form1& window, ClockRandom random) : HostBase(random), window_(window), wake_([this] { wake(); })
{
    window_.onKeyPress = [this](const QKeyEvent& e) {
        const Qt::KeyboardModifiers m = e.modifiers();
        keyPressed(virtualKeyCode(e.key()),
                   key::shiftMask(m & Qt::ShiftModifier, m & Qt::ControlModifier, m & Qt::AltModifier));
    };
}

void QtHost::scheduleWake(std::optional<Duration> due)
{
    if (due)
        wake_.wakeAt(*due);
    else
        wake_.stop();
}

void QtHost::setTileText(int index, const std::string& text) { window_.label(index).setText(toQString(text)); }

void QtHost::setTileColour(int index, TileColour colour)
{
    window_.label(index).setBackground(toQColor(colours::tileRgb(colour)));
}

void QtHost::setScoreText(const std::string& text) { window_.scoreValue().setText(toQString(text)); }

void QtHost::moveSprite(int left, int top) { window_.hog().move(left, top); }

void QtHost::setTitleVisible(bool visible) { window_.title().setVisible(visible); }

void QtHost::drawTitle() { drawTitleScreen(window_.title()); }

HostBase::MessageEnd QtHost::openMessage(const std::string& prompt, const std::string& title)
{
    QMessageBox box(QMessageBox::NoIcon, toQString(title), toQString(prompt), QMessageBox::NoButton, &window_);
    box.setWindowModality(Qt::ApplicationModal);
    // A button of our own rather than the standard Ok: the standard one
    // first looks up the style's tick icon through the icon theme, most of
    // the time between the last tick and the box on screen, for an icon the
    // message does not show (it shows words only).
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    widenForCaption(box);
    box.exec();
    return MessageEnd::Dismissed;
}

} // namespace snoutsum
