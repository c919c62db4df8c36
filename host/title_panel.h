#pragma once
// The drawing operations of the title panel, the picture box that the title
// screen is drawn on. Whatever is drawn stays on the panel while it is hidden
// or covered, until the background colour is set again.

#include <string>

#include "host/rgb.h"

namespace snoutsum {

class TitlePanel {
public:
    virtual ~TitlePanel() = default;

    // The panel's outer size and place, in pixels of the window's drawing area.
    virtual void setPanelHeight(int height) = 0;
    virtual void setPanelWidth(int width) = 0;
    virtual void movePanel(int left, int top) = 0;
    // Fills the whole panel and so erases everything drawn on it.
    virtual void setBackColour(Rgb colour) = 0;
    // These apply to text drawn afterwards.
    virtual void setFontPoints(double points) = 0;
    virtual void setBold(bool on) = 0;
    virtual void setItalic(bool on) = 0;
    virtual void setTextColour(Rgb colour) = 0;
    // The top-left corner of the next text's line (the top of its character
    // cells, not its baseline), in pixels of the panel's drawing area.
    virtual void setDrawingPosition(int x, int y) = 0;
    // UTF-8. Only the letters are painted; the background shows between them.
    virtual void drawText(const std::string& text) = 0;
};

} // namespace snoutsum
