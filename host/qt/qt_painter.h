#pragma once
// The scene painted with QPainter. Everything lands in a picture of device
// pixels, scale of them to a layout pixel a side, scaled by hand rather than
// through a scaling painter: every rectangle's edges fall on whole device
// pixels, the sprite is drawn as exact blocks, and texts are drawn in fonts
// that many times larger, as sharp as the screen allows. Through a painter
// scaled by the device pixel ratio Qt would draw large letters as smoothed
// outlines and might blend the edges of blocks.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>
#include <vector>

#include "screen/painter.h"
#include "screen/scene.h"

namespace snoutsum::qt {

// A font of the window at a whole scale factor: its face at `scale` times its
// pixel size, bold and italic as asked, hard-edged letters (each device pixel
// all letter or all background) where asked.
QFont toQFont(const Font& font, int scale, bool hardEdged);

class QtPainter final : public Painter {
public:
    // The scene at `scale` device pixels to each layout pixel a side, into a
    // picture that is kept from one paint to the next and made anew only when
    // the scale changes. Its device pixel ratio is the scale, so drawn at the
    // origin of a widget of that ratio each of its pixels lands on one device
    // pixel.
    const QImage& paintScene(const Scene& scene, int scale);
    // Whatever `draw` paints through this painter, onto an image of the
    // caller's whose device pixel ratio is 1, at `scale`.
    void paintOn(QImage& image, int scale, const std::function<void(Painter&)>& draw);

private:
    // Reached only through the Painter that paintOn hands on, while it runs.
    void fill(const layout::Rect& r, Rgb colour) override;
    void textInBox(std::string_view text, const Font& font, Rgb colour, const layout::Rect& box,
                   Align align) override;
    void textAt(std::string_view text, const Font& font, Rgb colour, int x, int y,
                const layout::Rect& clip) override;
    void picture(const Picture& picture, int left, int top) override;

    struct CachedFont {
        Font font;
        bool hardEdged;
        QFont qFont;
        int ascent; // in device pixels
    };

    QRect scaled(const layout::Rect& r) const;
    const CachedFont& cachedFont(const Font& font, bool hardEdged);
    const QImage& scaledPicture(const Picture& picture);

    // Set while paintOn runs.
    QPainter* p_ = nullptr;
    int scale_ = 1;

    QImage canvas_;
    // The fonts asked for at fontScale_: a handful (the tiles', the score's,
    // the title's two), each worked out once rather than on every paint.
    std::vector<CachedFont> fonts_;
    int fontScale_ = 0;
    // The last picture drawn and its blocks at lastPictureScale_: the sprite,
    // drawn on every paint, is blown up once per scale.
    Picture lastPicture_;
    QImage lastPictureBlocks_;
    int lastPictureScale_ = 0;
};

} // namespace snoutsum::qt
