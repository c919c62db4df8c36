#pragma once
// The window's controls that draw themselves: tiles, the sprite and the
// title panel. None of them takes keyboard focus: keys belong to the window.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include "host/title_panel.h"

namespace snoutsum {

// Fonts of the given pixel size: the proportional gothic of the tiles and the
// score, and the fixed-pitch gothic of the title panel.
QFont gothicFont(int pixelSize);
QFont titleFont(int pixelSize);

// A one-pixel frame just inside the rectangle.
void paintFrame(QPainter& p, const QRect& r, const QColor& colour);

// One board tile: a digit centred on a coloured square with a thin border.
class Tile : public QWidget {
public:
    explicit Tile(QWidget* parent);
    void setBackground(const QColor& colour);
    void setText(const QString& text);
    QColor background() const { return background_; }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor background_;
    QString text_;
};

// The pig: a fixed picture that fills the box.
class Sprite : public QWidget {
public:
    Sprite(QWidget* parent, QImage picture);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
};

// A picture box that keeps what is drawn on it: the title panel. Everything
// drawn goes onto a backing image, so the picture survives being hidden,
// covered or redrawn by the window system. Coordinates are those of its
// drawing area, inside the one-pixel border.
class PictureBox : public QWidget, public TitlePanel {
public:
    explicit PictureBox(QWidget* parent);

    void setPanelHeight(int height) override;
    void setPanelWidth(int width) override;
    void movePanel(int left, int top) override;
    void setBackColour(Rgb colour) override;
    void setFontPoints(double points) override;
    void setBold(bool on) override;
    void setItalic(bool on) override;
    void setTextColour(Rgb colour) override;
    void setDrawingPosition(int x, int y) override;
    void drawText(const std::string& text) override;

    // What is drawn, in device pixels, at the panel's current size.
    const QImage& picture();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRect shownArea() const;
    QImage& currentPicture();

    // In device pixels: scale_ of them to a pixel of the layout; its top-left
    // corner lies at pictureOrigin_ of the drawing area. Brought to the
    // panel's size and place only when next drawn on or shown, so that
    // setting the height, the width and the place makes one picture, not three.
    QImage picture_;
    QPoint pictureOrigin_;
    int scale_ = 1;
    QColor backColour_;
    QColor textColour_;
    QFont font_;
    int x_ = 0;
    int y_ = 0;
};

} // namespace snoutsum
