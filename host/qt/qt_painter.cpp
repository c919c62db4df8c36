#include "host/qt/qt_painter.h"

#include <QFontMetrics>
#include <algorithm>

#include "host/qt/faces.h"
#include "host/qt/qt_convert.h"

namespace snoutsum::qt {

namespace {

Qt::Alignment horizontal(Align align)
{
    switch (align) {
    case Align::Left: return Qt::AlignLeft;
    case Align::Centre: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace

QFont toQFont(const Font& font, int scale, bool hardEdged)
{
    const int pixels = std::max(1, font.pixels * scale);
    QFont q = font.face == Face::Title ? titleFont(pixels) : gothicFont(pixels);
    q.setBold(font.bold);
    q.setItalic(font.italic);
    if (hardEdged)
        q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

const QImage& QtPainter::paintScene(const Scene& scene, int scale)
{
    const QSize size(layout::kClientWidth * scale, layout::kClientHeight * scale);
    if (canvas_.size() != size)
        canvas_ = QImage(size, QImage::Format_RGB32);
    // Painted in device pixels; shown at the screen's ratio. Neither setting
    // copies the picture, which nothing else shares.
    canvas_.setDevicePixelRatio(1);
    paintOn(canvas_, scale, [&scene](Painter& painter) { scene.paint(painter); });
    canvas_.setDevicePixelRatio(scale);
    return canvas_;
}

void QtPainter::paintOn(QImage& image, int scale, const std::function<void(Painter&)>& draw)
{
    QPainter p(&image);
    p_ = &p;
    scale_ = scale;
    struct Done {
        QPainter*& p;
        ~Done() { p = nullptr; }
    } done{p_};
    draw(*this);
}

// A rectangle of the layout in device pixels: its edges on whole blocks.
QRect QtPainter::scaled(const layout::Rect& r) const
{
    return {r.left * scale_, r.top * scale_, r.width * scale_, r.height * scale_};
}

const QtPainter::CachedFont& QtPainter::cachedFont(const Font& font, bool hardEdged)
{
    if (fontScale_ != scale_) {
        fonts_.clear();
        fontScale_ = scale_;
    }
    for (const CachedFont& cached : fonts_)
        if (cached.font == font && cached.hardEdged == hardEdged)
            return cached;
    QFont q = toQFont(font, scale_, hardEdged);
    const int ascent = QFontMetrics(q).ascent();
    fonts_.push_back({font, hardEdged, std::move(q), ascent});
    return fonts_.back();
}

void QtPainter::fill(const layout::Rect& r, Rgb colour) { p_->fillRect(scaled(r), toQColor(colour)); }

void QtPainter::textInBox(std::string_view text, const Font& font, Rgb colour, const layout::Rect& box,
                          Align align)
{
    // Smoothed letters, as a label draws them.
    p_->setFont(cachedFont(font, false).qFont);
    p_->setPen(toQColor(colour));
    p_->drawText(scaled(box), Qt::AlignVCenter | horizontal(align), toQString(text));
}

void QtPainter::textAt(std::string_view text, const Font& font, Rgb colour, int x, int y, const layout::Rect& clip)
{
    const CachedFont& cached = cachedFont(font, true);
    p_->setFont(cached.qFont);
    p_->setPen(toQColor(colour));
    p_->setClipRect(scaled(clip));
    // The position is the top of the line; QPainter wants the baseline.
    p_->drawText(QPointF(x * scale_, y * scale_ + cached.ascent), toQString(text));
    p_->setClipping(false);
}

// Each pixel of the art a block of scale x scale device pixels, set one by
// one: no scaling of Qt's, smoothed or not, comes between the art and the
// screen.
const QImage& QtPainter::scaledPicture(const Picture& picture)
{
    if (lastPictureScale_ == scale_ && lastPicture_.width == picture.width &&
        lastPicture_.pixels == picture.pixels)
        return lastPictureBlocks_;
    QImage blocks(picture.width * scale_, picture.height * scale_, QImage::Format_RGB32);
    for (int y = 0; y < blocks.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(blocks.scanLine(y));
        for (int x = 0; x < blocks.width(); ++x) {
            const Rgb c = picture.at(x / scale_, y / scale_);
            line[x] = qRgb(c.r, c.g, c.b);
        }
    }
    lastPicture_ = picture;
    lastPictureBlocks_ = std::move(blocks);
    lastPictureScale_ = scale_;
    return lastPictureBlocks_;
}

void QtPainter::picture(const Picture& picture, int left, int top)
{
    p_->drawImage(QPoint(left * scale_, top * scale_), scaledPicture(picture));
}

} // namespace snoutsum::qt
