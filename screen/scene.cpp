/*
 * Records what the window shows and paints it back to front through a Painter. Scene keeps the
 * tile texts and colours, the score text and the pig's corner, and each setter goes through
 * changeTo, so a caller learns whether anything needs painting again. Its PictureBox keeps the
 * title panel's background and every text drawn since it was set, each with the drawing area's
 * size at that moment. Scene::paint draws the background, pole, tiles, score and pig, then has the
 * panel paint itself last, so it covers everything while visible.
 */
#include "screen/scene.h"

#include <algorithm>

#include "screen/art/pictures.h"
#include "screen/colours.h"

namespace snoutsum {

// Top, bottom, left and right strips in that order; for a 10 by 4 rectangle at (0, 0) the bottom
// strip lies at y 3 and the right one at x 9, and each corner is painted twice.
void paintFrame(Painter& painter, const layout::Rect& r, Rgb colour)
{
    painter.fill({r.left, r.top, r.width, 1}, colour);
    painter.fill({r.left, r.top + r.height - 1, r.width, 1}, colour);
    painter.fill({r.left, r.top, 1, r.height}, colour);
    painter.fill({r.left + r.width - 1, r.top, 1, r.height}, colour);
}

// ---- the title panel

PictureBox::PictureBox() :
    bounds_(layout::kTitleAtStart), backColour_(colours::kBlack), textColour_(colours::kWhite),
    // The panel's own face at the key list's size, until the title sets one.
    font_{Face::Title, layout::pointsToPixels(10)}
{
}

// The drawing area lies inside the border.
layout::Rect PictureBox::inner() const
{
    // With border b, a 20-wide box gives an area 20 - 2b wide; std::max holds a box narrower than
    // both borders at zero rather than negative.
    const int b = layout::kTitleBorder;
    return {bounds_.left + b, bounds_.top + b, std::max(0, bounds_.width - 2 * b),
            std::max(0, bounds_.height - 2 * b)};
}

// Growing shows the background in the new part; shrinking cuts off what lay
// beyond the new edge, for good, as a picture box's persistent drawing does.
void PictureBox::resize(int width, int height)
{
    bounds_.width = width;
    bounds_.height = height;
    const layout::Rect area = inner();
    // Clips only shrink: a text drawn while the area was 100 wide keeps 100 after a growth to 300
    // and drops to 50 if later narrowed to 50, so a part once cut off never comes back.
    for (DrawnText& t : drawn_) {
        t.clipWidth = std::min(t.clipWidth, area.width);
        t.clipHeight = std::min(t.clipHeight, area.height);
    }
}

void PictureBox::setPanelHeight(int height) { resize(bounds_.width, height); }
void PictureBox::setPanelWidth(int width) { resize(width, bounds_.height); }

void PictureBox::movePanel(int left, int top)
{
    bounds_.left = left;
    bounds_.top = top;
}

void PictureBox::setBackColour(Rgb colour)
{
    backColour_ = colour;
    // A new background wipes every recorded text, leaving the panel plain.
    drawn_.clear();
}

void PictureBox::setFontPoints(double points) { font_.pixels = layout::pointsToPixels(points); }

void PictureBox::setDrawingPosition(int x, int y)
{
    x_ = x;
    y_ = y;
}

void PictureBox::drawText(const std::string& text)
{
    const layout::Rect area = inner();
    // Captures the current font, colour, position and area size, so later setter calls affect only
    // texts drawn after them.
    drawn_.push_back({text, font_, textColour_, x_, y_, area.width, area.height});
}

void PictureBox::paint(Painter& painter) const
{
    if (!visible_)
        return;
    paintFrame(painter, bounds_, colours::kGrey);
    const layout::Rect area = inner();
    painter.fill(area, backColour_);
    // Each text is offset into the area and clipped to the size the area had when it was drawn,
    // measured from the area's top-left corner.
    for (const DrawnText& t : drawn_)
        painter.textAt(t.text, t.font, t.colour, area.left + t.x, area.top + t.y,
                       {area.left, area.top, t.clipWidth, t.clipHeight});
}

// ---- the window

Scene::Scene() : score_("0"), hog_{layout::kHogAtStart.left, layout::kHogAtStart.top}
{
    // Every slot starts with its creation colour and empty text.
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r)
            tile(tileIndex(c, r)).colour = colours::tileRgbAtCreation(c, r);
}

bool Scene::setTileText(int index, std::string text) { return changeTo(tile(index).text, std::move(text)); }
bool Scene::setTileColour(int index, Rgb colour) { return changeTo(tile(index).colour, colour); }

void Scene::paint(Painter& painter) const
{
    painter.fill({0, 0, layout::kClientWidth, layout::kClientHeight}, colours::kBlack);
    // Centred on kPoleX; the height adds one so the row at kPoleBottom is painted too, e.g. top 5
    // and bottom 9 give 5 rows.
    painter.fill({layout::kPoleX - layout::kPoleWidth / 2, layout::kPoleTop, layout::kPoleWidth,
                  layout::kPoleBottom + 1 - layout::kPoleTop},
                 colours::kGrey);

    // Column by column: a later tile's border covers the line it shares
    // with its neighbour.
    const Font tileFont{Face::Tile, layout::kTileFontPixels};
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) {
            const Tile& t = tile(tileIndex(c, r));
            const layout::Rect rect = layout::tileRect(c, r);
            painter.fill(rect, t.colour);
            paintFrame(painter, rect, colours::kTileBorder);
            painter.textInBox(t.text, tileFont, colours::kWhite, rect, Align::Centre);
        }

    // The score labels, white on their own black.
    const Font scoreFont{Face::Tile, layout::kScoreFontPixels};
    // Each label's box is filled black before its text.
    painter.fill(layout::kScoreValue, colours::kBlack);
    painter.textInBox(score_, scoreFont, colours::kWhite, layout::kScoreValue, Align::Right);
    painter.fill(layout::kScoreCaption, colours::kBlack);
    painter.textInBox(layout::kScoreCaptionText, scoreFont, colours::kWhite, layout::kScoreCaption, Align::Left);

    // The pig after the tiles, so it lies over them; the title panel last, so it hides all of this
    // while shown.
    painter.picture(hogPicture(), hog_.left, hog_.top);
    title_.paint(painter);
}

} // namespace snoutsum
