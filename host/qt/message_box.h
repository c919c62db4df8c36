#pragma once
// The game-over message: a modal dialog with a line of text and one OK
// button, made when it is shown and gone when it is dismissed.

#include <QDialog>

namespace snoutsum::qt {

// QMessageBox shows the same words and button, but its button box, icon and
// detail machinery raised the game's peak memory by about 0.7 MiB more than
// this dialog does, for nothing the message shows.
class MessageBox : public QDialog {
public:
    MessageBox(const QString& title, const QString& text, QWidget* parent);

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace snoutsum::qt
