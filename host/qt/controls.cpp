#include "host/qt/controls.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include "host/qt/qt_convert.h"
#include "screen/colours.h"
#include "screen/fonts.h"
#include "screen/layout.h"

namespace snoutsum {

namespace {

// The design's face where the system has it, else the free one. Qt, asked
// for a family it cannot find, looks for stand-ins through fontconfig (a
// sort of every installed font) before it tries the next family in the
// list, and it did so for each face at start-up: a system without the
// design's face is asked for the free one alone. `design` says whether the
// system has the design's face.
QFont normalFont(const char* face, const char* fallback, bool design, int pixelSize)
{
    QFont font;
    if (design)
        font.setFamilies({QString::fromUtf8(face), QString::fromUtf8(fallback)});
    else
        font.setFamilies({QString::fromUtf8(fallback)});
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    return font;
}

// Whether the system's font list holds a face under either of its names. Qt
// lists the system's fonts for the first text it draws in any case; each
// face is looked up once, at its first use.
bool installed(const char* name, const char* englishName)
{
    const QStringList families = QFontDatabase::families();
    return families.contains(QString::fromUtf8(name)) || families.contains(QString::fromUtf8(englishName));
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
    static const bool design = installed(fonts::kTileFace, fonts::kTileFaceEnglish);
    return normalFont(fonts::kTileFace, fonts::kTileFallbackFace, design, pixelSize);
}

QFont titleFont(int pixelSize)
{
    static const bool design = installed(fonts::kTitleFace, fonts::kTitleFaceEnglish);
    return normalFont(fonts::kTitleFace, fonts::kTitleFallbackFace, design, pixelSize);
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
}

// The drawing area lies inside the border. The picture holds only the part
// of it that the window can show: the title panel reaches past the window on
// every side, and its whole area would cost more memory than the rest of the
// window together. Letters drawn outside that part are not kept, which only
// matters to a panel moved after drawing, and the title screen never does.
// The picture has as many pixels as the screen gives the panel, so text drawn
// on it is as sharp as the rest of the window at any scale factor.
QRect PictureBox::shownArea() const
{
    const QPoint innerOrigin = pos() + QPoint(layout::kTitleBorder, layout::kTitleBorder);
    QRect inner(innerOrigin, size() - QSize(2 * layout::kTitleBorder, 2 * layout::kTitleBorder));
    if (parentWidget())
        inner &= parentWidget()->rect();
    return inner.isEmpty() ? QRect(0, 0, 1, 1) : inner.translated(-innerOrigin);
}

// Brings the picture to the area shown now, keeping what was drawn where the
// old and new areas meet and filling the rest with the background colour.
QImage& PictureBox::currentPicture()
{
    scale_ = layout::wholeScaleFactor(devicePixelRatioF());
    const QRect area = shownArea();
    if (area.topLeft() == pictureOrigin_ && picture_.size() == area.size() * scale_)
        return picture_;
    QImage grown(area.size() * scale_, QImage::Format_RGB32);
    grown.fill(backColour_);
    if (!picture_.isNull()) {
        QPainter p(&grown);
        p.drawImage((pictureOrigin_ - area.topLeft()) * scale_, picture_);
    }
    picture_ = std::move(grown);
    pictureOrigin_ = area.topLeft();
    return picture_;
}

const QImage& PictureBox::picture() { return currentPicture(); }

void PictureBox::setPanelHeight(int height) { resize(width(), height); }

void PictureBox::setPanelWidth(int width) { resize(width, height()); }

void PictureBox::movePanel(int left, int top) { move(left, top); }

void PictureBox::setBackColour(Rgb colour)
{
    backColour_ = toQColor(colour);
    currentPicture().fill(backColour_);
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
    QImage& picture = currentPicture();
    QFont font = font_;
    font.setPixelSize(font_.pixelSize() * scale_);
    QPainter p(&picture);
    p.setFont(font);
    p.setPen(textColour_);
    // The position is the top of the line; QPainter wants the baseline.
    const QPoint at = (QPoint(x_, y_) - pictureOrigin_) * scale_;
    p.drawText(QPointF(at.x(), at.y() + QFontMetrics(font).ascent()), toQString(text));
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintFrame(p, rect(), toQColor(colours::kGrey));
    const QImage& picture = currentPicture();
    // One picture pixel to one device pixel.
    const QPoint origin = pictureOrigin_ + QPoint(layout::kTitleBorder, layout::kTitleBorder);
    const QRectF inner(origin.x(), origin.y(), picture.width() / double(scale_),
                       picture.height() / double(scale_));
    p.drawImage(inner, picture);
}

} // namespace snoutsum
