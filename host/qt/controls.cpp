#include "host/qt/controls.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "host/qt/qt_convert.h"
#include "screen/colours.h"
#include "screen/fonts.h"
#include "screen/layout.h"

namespace snoutsum {

namespace {

// The design's face where the system has it, else the free one.
QString family(const char* design, const char* fallback)
{
    const QString wanted = QString::fromUtf8(design);
    return QFontDatabase::families().contains(wanted) ? wanted : QString::fromUtf8(fallback);
}

QFont normalFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

// Four one-pixel strips rather than a pen: at any whole scale factor each
// border pixel is then an exact block of device pixels, never a smeared line.
void paintFrame(QPainter& p, const QRect& r, const QColor& colour)
{
    p.fillRect(r.left(), r.top(), r.width(), 1, colour);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, colour);
    p.fillRect(r.left(), r.top(), 1, r.height(), colour);
    p.fillRect(r.right(), r.top(), 1, r.height(), colour);
}

QFont gothicFont(int pixelSize)
{
    static const QString face = family(fonts::kTileFace, fonts::kTileFallbackFace);
    return normalFont(face, pixelSize);
}

QFont titleFont(int pixelSize)
{
    static const QString face = family(fonts::kTitleFace, fonts::kTitleFallbackFace);
    return normalFont(face, pixelSize);
}

Tile::Tile(QWidget* parent) : QWidget(parent), background_(toQColor(colours::kBlack))
{
    setFocusPolicy(Qt::NoFocus);
    setFont(gothicFont(layout::kTileFontPixels));
    resize(layout::kTileSize, layout::kTileSize);
}

void Tile::setBackground(const QColor& colour)
{
    if (colour == background_)
        return;
    background_ = colour;
    update();
}

void Tile::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    update();
}

void Tile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), background_);
    paintFrame(p, rect(), toQColor(colours::kTileBorder));
    p.setPen(toQColor(colours::kWhite));
    p.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter, text_);
}

Sprite::Sprite(QWidget* parent, QImage picture) : QWidget(parent), picture_(std::move(picture))
{
    setFocusPolicy(Qt::NoFocus);
    resize(picture_.size());
}

void Sprite::paintEvent(QPaintEvent*)
{
    // No smooth transform: scaled up, each pixel of the art stays a hard-edged block.
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(rect(), picture_);
}

PictureBox::PictureBox(QWidget* parent) :
    QWidget(parent), backColour_(toQColor(colours::kBlack)), textColour_(toQColor(colours::kWhite)),
    font_(titleFont(layout::pointsToPixels(10)))
{
    // Hard-edged letters: the name's shadow is a clean 3-pixel offset, and
    // the picture is the same wherever it is drawn.
    font_.setStyleStrategy(QFont::NoAntialias);
    setFocusPolicy(Qt::NoFocus);
    const auto r = layout::kTitleAtStart;
    setGeometry(r.left, r.top, r.width, r.height);
    resizePicture();
}

// The drawing area lies inside the border. Growing keeps what was drawn and
// fills the new part with the background colour. The picture has as many
// pixels as the screen gives the panel, so text drawn on it is as sharp as
// the rest of the window at any scale factor.
void PictureBox::resizePicture()
{
    scale_ = std::max(1, qRound(devicePixelRatioF()));
    const QSize inner =
        (size() - QSize(2 * layout::kTitleBorder, 2 * layout::kTitleBorder)).expandedTo(QSize(1, 1));
    QImage grown(inner * scale_, QImage::Format_RGB32);
    grown.fill(backColour_);
    QPainter p(&grown);
    p.drawImage(0, 0, picture_);
    picture_ = grown;
    update();
}

void PictureBox::setPanelHeight(int height)
{
    resize(width(), height);
    resizePicture();
}

void PictureBox::setPanelWidth(int width)
{
    resize(width, height());
    resizePicture();
}

void PictureBox::movePanel(int left, int top) { move(left, top); }

void PictureBox::setBackColour(Rgb colour)
{
    backColour_ = toQColor(colour);
    picture_.fill(backColour_);
    update();
}

void PictureBox::setFontPoints(double points) { font_.setPixelSize(layout::pointsToPixels(points)); }
void PictureBox::setBold(bool on) { font_.setBold(on); }
void PictureBox::setItalic(bool on) { font_.setItalic(on); }
void PictureBox::setTextColour(Rgb colour) { textColour_ = toQColor(colour); }

void PictureBox::setDrawingPosition(int x, int y)
{
    x_ = x;
    y_ = y;
}

void PictureBox::drawText(const std::string& text)
{
    // Drawn in device pixels with a font as many times larger: through a
    // scaling painter Qt would draw large letters as smoothed outlines.
    QFont font = font_;
    font.setPixelSize(font_.pixelSize() * scale_);
    QPainter p(&picture_);
    p.setFont(font);
    p.setPen(textColour_);
    // The position is the top of the line; QPainter wants the baseline.
    p.drawText(QPointF(x_ * scale_, y_ * scale_ + QFontMetrics(font).ascent()), toQString(text));
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintFrame(p, rect(), toQColor(colours::kGrey));
    // One picture pixel to one device pixel.
    const QRectF inner(layout::kTitleBorder, layout::kTitleBorder, picture_.width() / double(scale_),
                       picture_.height() / double(scale_));
    p.drawImage(inner, picture_);
}

} // namespace snoutsum
