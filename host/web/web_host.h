#pragma once
// The host services in a browser page: the window is a canvas painted from a
// model of its controls, the title panel a picture kept beside it, the
// wake-up the page's animation frames, the message an HTML <dialog>, and the
// keys the page's keydown events (and the touch buttons below the game). The
// gate, the grid and the random source are every host's (HostBase).
//
// The rules call showMessage and then Form_Load in one handler. Here the
// message returns at once (MessageEnd::Later) and the handler runs on: the
// gate holds every key and tick back while the dialog is open, and the canvas
// is not painted again until it is dismissed, so the player sees the board
// as it was at the last tick and the title only once the dialog is gone. That
// keeps the program free of Emscripten's Asyncify, which would make it larger
// and let a handler be re-entered while it waits.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/host_base.h"
#include "host/title_panel.h"
#include "screen/layout.h"

namespace snoutsum::web {

// The title panel: its geometry and what has been drawn on it since its
// background was last set. The page keeps the picture at the canvas's
// resolution; when the resolution or the panel's place changes, the drawing
// is replayed, so the letters stay sharp at every zoom and move with the panel.
class PagePanel : public TitlePanel {
public:
    void setPanelHeight(int height) override;
    void setPanelWidth(int width) override;
    void movePanel(int left, int top) override;
    void setBackColour(Rgb colour) override;
    void setFontPoints(double points) override;
    void setBold(bool on) override { bold_ = on; }
    void setItalic(bool on) override { italic_ = on; }
    void setTextColour(Rgb colour) override { textColour_ = colour; }
    void setDrawingPosition(int x, int y) override
    {
        x_ = x;
        y_ = y;
    }
    void drawText(const std::string& text) override;

    // Draws the picture again at `scale` device pixels to a layout pixel.
    void redraw(int scale);
    // Paints the panel, frame and picture, onto the canvas.
    void paint() const;

private:
    struct Text {
        std::string text;
        int pixels;
        bool bold, italic;
        Rgb colour;
        int x, y; // in the panel's drawing area
    };
    void drawOne(const Text& t) const;

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    Rgb backColour_{};
    std::vector<Text> texts_;
    int pixels_ = layout::pointsToPixels(10); // the key list's size, until the title sets one
    bool bold_ = false, italic_ = false;
    Rgb textColour_{255, 255, 255};
    int x_ = 0, y_ = 0;
    int scale_ = 0; // of the picture the page holds; 0 before the first
};

class WebHost : public HostBase {
public:
    // Lays out the controls as the window creates them, hands the page the
    // sprite and listens for keys, touches and the dialog's end.
    explicit WebHost(ClockRandom random = ClockRandom());
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void setTileText(int index, const std::string& text) override;
    void setTileColour(int index, TileColour colour) override;
    void setScoreText(const std::string& text) override;
    void moveSprite(int left, int top) override;
    void setTitleVisible(bool visible) override;
    void drawTitle() override;

    // Paints the window at once, without waiting for the page's next frame:
    // start-up calls it once the game has drawn its title.
    void show();

    // The page's events, from its callbacks.
    bool keyDown(const char* keyName, bool shift, bool control, bool alt);
    void touchKey(std::int16_t code);
    void ratioChanged();
    void frame();
    void messageClosed();

private:
    void scheduleWake(std::optional<Duration> due) override;
    MessageEnd openMessage(const std::string& prompt, const std::string& title) override;

    void changed();
    void requestFrame();
    void paint();

    struct Tile {
        std::string text;
        Rgb colour;
    };
    std::array<Tile, kTileSlots> tiles_{};
    std::string score_ = "0";
    int hogLeft_, hogTop_;
    bool titleVisible_ = true;
    PagePanel panel_;

    std::optional<Duration> due_;
    bool dirty_ = true;
    bool framePending_ = false;
    int scale_ = 0;
};

} // namespace snoutsum::web
