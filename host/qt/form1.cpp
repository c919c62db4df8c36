#include "host/qt/form1.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "host/qt/qt_convert.h"
#include "screen/art/pictures.h"
#include "screen/caption.h"
#include "screen/colours.h"
#include "screen/layout.h"

namespace snoutsum {

namespace {

QLabel* makeScoreLabel(QWidget* parent, const layout::Rect& r, const QString& text, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(r.left, r.top, r.width, r.height);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setFont(gothicFont(layout::kScoreFontPixels));
    label->setFocusPolicy(Qt::NoFocus);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, toQColor(colours::kBlack));
    palette.setColor(QPalette::WindowText, toQColor(colours::kWhite));
    label->setPalette(palette);
    return label;
}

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
    setWindowTitle(toQString(windowCaption()));
    setWindowIcon(programIcon());
    setFixedSize(layout::kClientWidth, layout::kClientHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toQColor(colours::kBlack));
    setPalette(palette);

    // Children created later lie on top, so the order here is the stacking
    // order: tiles and labels at the bottom, the pig above them, the title
    // panel above everything. The pole is painted by the window itself.
    for (int c = 1; c <= kColumns; ++c) {
        for (int r = 1; r <= kRows; ++r) {
            const int index = tileIndex(c, r);
            auto* tile = new Tile(this);
            const auto rect = layout::tileRect(c, r);
            tile->move(rect.left, rect.top);
            tile->setBackground(toQColor(colours::tileRgbAtCreation(c, r)));
            labels_[static_cast<std::size_t>(index)] = tile;
        }
    }

    scoreValue_ = makeScoreLabel(this, layout::kScoreValue, QStringLiteral("0"), Qt::AlignRight);
    // score(0), the caption, never changes after this.
    makeScoreLabel(this, layout::kScoreCaption, QString::fromUtf8(layout::kScoreCaptionText), Qt::AlignLeft);

    hog_ = new Sprite(this, toQImage(hogPicture()));
    hog_->move(layout::kHogAtStart.left, layout::kHogAtStart.top);

    title_ = new PictureBox(this);
}

Tile& Form1::label(int index) { return *labels_.at(static_cast<std::size_t>(index)); }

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
// arrows never move keyboard focus and no child ever sees a key.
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

void Form1::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int left = layout::kPoleX - layout::kPoleWidth / 2;
    p.fillRect(left, layout::kPoleTop, layout::kPoleWidth, layout::kPoleBottom - layout::kPoleTop + 1,
               toQColor(colours::kGrey));
}

} // namespace snoutsum
