#pragma once
// The host services in a browser page: the window is the page's canvas, on
// which the scene every host shares is painted (CanvasPainter) at the
// largest whole scale the viewport holds (screen/fit.h), the wake-up the
// page's animation frames, the message an HTML <dialog>, and the keys the
// page's keydown events, on a touch screen the touch keys and swipes and
// taps on the game (host/touch_gestures.h), and the gamepads, sampled on each
// frame while one is connected (PadInput). The score is told to a screen
// reader through the page's live region. The gate, the grid, the random
// source and the scene's upkeep are every host's (HostBase).
//
// The rules call showMessage and then Form_Load in one handler. Here the
// message returns at once (MessageEnd::Later) and the handler runs on: the
// gate holds every key and tick back while the dialog is open, and the canvas
// is not painted again until it is dismissed, so the player sees the board
// as it was at the last tick and the title only once the dialog is gone. That
// keeps the program free of Emscripten's Asyncify, which would make it larger
// and let a handler be re-entered while it waits.

#include <cstdint>
#include <optional>
#include <string>

#include "host/host_base.h"
#include "host/touch_gestures.h"
#include "host/web/canvas_painter.h"
#include "host/web/pad_input.h"
#include "screen/fit.h"
#include "screen/scene.h"

namespace snoutsum::web {

// The scene the canvas shows. HostBase is handed it as it is built, so it is
// held in a base listed before HostBase, which is made first.
struct WindowScene {
    Scene windowScene;
};

class WebHost : private WindowScene, public HostBase {
public:
    // Listens for keys, touches, the viewport and the dialog's end and fits
    // the page to the viewport if it is measured yet. Nothing is painted
    // before show().
    explicit WebHost(ClockRandom random = ClockRandom());
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Paints the window in the page's next frame, and every frame after
    // that needs it: start-up calls it once the game has drawn its title, so
    // that the first picture is the whole window, painted once, in a task
    // of its own after start-up's.
    void show();

    // The page's events, from its callbacks.
    bool keyDown(const char* keyName, bool shift, bool control, bool alt);
    void touchKey(std::int16_t code);
    // A finger on the game, read as the key it means (host/touch_gestures.h).
    enum class TouchKind { Start, Move, End, Cancel };
    void gameTouch(TouchKind kind, long finger, double x, double y, double milliseconds);
    // The viewport's size, its ratio or its pointer changed: the page is
    // fitted anew, and the canvas painted at once at a new scale.
    void viewportChanged();
    void frame();
    void messageClosed();
    // A gamepad came: its buttons are read from the next frame on.
    void padConnected();

private:
    void scheduleWake(std::optional<Duration> due) override;
    MessageEnd openMessage(const std::string& prompt, const std::string& title) override;
    void sceneChanged() override;
    void scoreChanged() override;

    void requestFrame();
    // The whole scene at the fit's scale, once the page is fitted.
    void paint();
    // Listens for a pad's arrival, and reads one already there.
    void watchPads();
    // The pads' buttons and sticks as keys, or as the dialog's dismissal.
    void readPads();

    CanvasPainter painter_;
    TouchGestures gestures_;
    std::optional<fit::PageFit> fit_;
    PadInput pad_;
    // Pads are watched from the frame after the first picture on.
    bool padsWatched_ = false;
    // A pad is connected: each frame samples them, and asks for the next.
    bool padsPresent_ = false;
    std::optional<Duration> due_;
    bool shown_ = false;
    bool dirty_ = true;
    bool framePending_ = false;
};

} // namespace snoutsum::web
