#include "host/qt/message_box.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace snoutsum::qt {

namespace {

// What a title bar keeps beside its caption: an icon and up to three buttons.
constexpr int kCaptionButtonRoom = 4 * 24;

// A title bar's face is usually a bold one a little larger than a box's
// text. The caption is measured in the box's own face made this much larger
// instead: measuring it in bold would load the bold face's file (about
// 0.2 MiB) only to size the box.
constexpr double kCaptionFaceScale = 1.4;

// A box fitted to its short text is narrower than its caption, and a window
// manager then cuts the caption ("GAME O..."). A title bar also holds the
// frame's buttons and margins: room for the caption twice over, in a face as
// large as the title bar's, holds it in full under the usual window managers.
int widthForCaption(const QFont& boxFont, const QString& caption)
{
    QFont captionFont = boxFont;
    captionFont.setPointSizeF(captionFont.pointSizeF() * kCaptionFaceScale);
    return 2 * QFontMetrics(captionFont).horizontalAdvance(caption) + kCaptionButtonRoom;
}

} // namespace

MessageBox::MessageBox(const QString& title, const QString& text, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    // Return and Enter press the default button, Escape and the title bar's
    // close button reject the dialog, and Space presses OK, which has the
    // focus: each of them dismisses the message.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(buttonRow);
    layout->addItem(new QSpacerItem(widthForCaption(font(), title), 0));
    // Its size is its contents': the frame offers no resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Screen readers announce a message as an alert, as they do a QMessageBox.
void MessageBox::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace snoutsum::qt
