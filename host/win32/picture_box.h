#pragma once
// The title panel on Win32: a picture box that keeps what is drawn on it
// (its background and the texts drawn since the last erase) and paints it
// onto the window whenever the window paints, so the picture stays while the
// panel is hidden or covered, and a new scale factor draws the texts afresh
// rather than stretching the old ones.

#include <windows.h>

#include <string>
#include <vector>

#include "host/title_panel.h"
#include "host/win32/gdi.h"

namespace snoutsum {

class PictureBox : public TitlePanel {
public:
    // The panel's face, the one the window gives it from the start.
    explicit PictureBox(std::wstring face);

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

    void setVisible(bool on) { visible_ = on; }
    void setScale(int scale);
    // Draws the panel, border and picture, onto the window's surface.
    void paint(HDC dc) const;

private:
    struct DrawnText {
        std::wstring text;
        int x, y, fontPixels;
        bool bold, italic;
        Rgb colour;
        int clipWidth, clipHeight; // the drawing area when it was drawn
    };

    void resize(int width, int height);
    void paintText(HDC dc, const DrawnText& t, int left, int top) const;
    int innerWidth() const;
    int innerHeight() const;

    std::wstring face_;
    int left_, top_, width_, height_;
    bool visible_ = true;
    Rgb back_;
    Rgb text_;
    int fontPixels_;
    bool bold_ = false;
    bool italic_ = false;
    int x_ = 0;
    int y_ = 0;
    int scale_ = 1;
    std::vector<DrawnText> drawn_; // since the last erase, oldest first
};

} // namespace snoutsum
