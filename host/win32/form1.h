#pragma once
// The game's one window on Win32. What it shows is the shared Scene, painted
// through a GDI painter into a back buffer and copied to the screen at once,
// so nothing flickers.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/win32/gdi.h"
#include "host/win32/gdi_painter.h"
#include "screen/layout.h"
#include "screen/scene.h"

namespace snoutsum::win32 {

class Form1 {
public:
    // Creates the window, hidden, with its drawing area 233 x 184 times its
    // scale factor: `scale` when given (--scale), else the monitor's DPI
    // over 96 rounded to a whole number, followed from monitor to monitor.
    Form1(HINSTANCE instance, std::optional<int> scale = std::nullopt);
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    HWND handle() const { return window_; }

    // Every WM_KEYDOWN, auto-repeats included: the virtual key code.
    std::function<void(std::int16_t code)> onKeyDown;
    // The wake-up timer: time to see whether a tick fell due.
    std::function<void()> onWake;
    // Whether the game has a tick to wait for. Modal loops (the message
    // box's, a drag or the system menu of the window) run their own message
    // loops, not the host's; while one runs and the game waits for a tick,
    // a WM_TIMER keeps waking it.
    void setModalWake(bool on);
    // Around a modal loop of the program's own (the message box).
    void enterModalLoop();
    void leaveModalLoop();

    Scene& scene() { return scene_; }
    // After any change to the scene. Shown by showChanges(), or, inside a
    // modal loop, which the host's loop does not run, by a WM_PAINT.
    void changed() const;
    // Draws the scene onto the window now if it changed since last shown:
    // the host's loop calls it once it has handled what woke it, so that a
    // tick's or a key's changes reach the screen in one go, without the
    // invalidate, WM_PAINT, BeginPaint round of messages.
    void showChanges();

    // Puts the outer window in the middle of the work area of the screen it
    // is on, its title bar on the screen.
    void centreOnScreen();
    void show();
    int scale() const { return scale_; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void paint();
    // After a change of DPI: the factor it gives, and the back buffer and
    // its painter to match.
    void rescale(UINT dpi);
    // Paints the scene into the back buffer and copies it onto `screen`.
    void paintOnto(HDC screen);
    void updateModalTimer();
    SIZE outerSize(UINT dpi) const;

    HWND window_ = nullptr;
    std::optional<int> fixedScale_;
    bool wakeWanted_ = false;
    bool modalTimerRunning_ = false;
    mutable bool paintPending_ = false; // invalidated, not yet painted
    mutable bool stale_ = false;        // changed since last drawn on the window
    bool shown_ = false;
    int modalLoops_ = 0; // drags and menus under way
    Scene scene_;
    // Chosen once: each choice asks Windows for its font list.
    std::wstring tileFace_;
    std::wstring titleFace_;
    int scale_ = layout::kMinScale;
    std::unique_ptr<gdi::Surface> backBuffer_;
    std::unique_ptr<GdiPainter> painter_; // paints into backBuffer_
};

} // namespace snoutsum::win32
