#pragma once
// What a host's toolkit must be able to draw for the window to be shown: a
// filled rectangle, a line of text in one of the window's two faces, and the
// sprite. Everything is given in pixels of the layout; a painter draws each
// layout pixel as an exact block of its own whole scale factor, texts in
// fonts as many times larger, so letters are as sharp as the screen allows.

#include <string_view>

#include "host/rgb.h"
#include "screen/art/xpm.h"
#include "screen/layout.h"

namespace snoutsum {

// The window's two faces (screen/fonts.h): the proportional gothic of the
// tiles and the score, and the fixed-pitch gothic of the title panel.
enum class Face { Tile, Title };

struct Font {
    Face face = Face::Tile;
    int pixels = 0; // the em, in layout pixels
    bool bold = false;
    bool italic = false;

    bool operator==(const Font&) const = default;
};

enum class Align { Left, Centre, Right };

class Painter {
public:
    virtual ~Painter() = default;

    virtual void fill(const layout::Rect& r, Rgb colour) = 0;
    // A label's text: one line, centred on the box's height and aligned in
    // its width, with smoothed letters, as a label control draws it.
    virtual void textInBox(std::string_view text, const Font& font, Rgb colour, const layout::Rect& box,
                           Align align) = 0;
    // A text drawn on a picture box: one line whose character cells' top-left
    // corner is at (x, y), hard-edged (each device pixel all letter or all
    // background, so the title's shadow is a clean offset), and painted only
    // where it lies inside `clip`. Only the letters are painted.
    virtual void textAt(std::string_view text, const Font& font, Rgb colour, int x, int y,
                        const layout::Rect& clip) = 0;
    // The picture's top-left corner at (left, top), each of its pixels a
    // hard-edged block, never smoothed.
    virtual void picture(const Picture& picture, int left, int top) = 0;
};

} // namespace snoutsum
