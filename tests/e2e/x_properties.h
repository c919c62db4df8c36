// What a window tells the X server about itself and what a window manager
// adds, read straight through Xlib: where the drawing area is on the screen
// under a reparenting window manager (xdotool's answer is off by the frame
// there), the frame's extents, the size and Motif hints that say whether the
// window can be resized, minimised or maximised, and whether a window manager
// runs at all.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rw {

struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The window's own area in root-window coordinates, frame aside.
std::optional<ScreenRect> windowOnScreen(const std::string& display, unsigned long window);

// _NET_FRAME_EXTENTS: the frame a window manager draws round the window.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};
std::optional<FrameExtents> frameExtents(const std::string& display, unsigned long window);

// WM_NORMAL_HINTS, the sizes only; a bound the window does not set is absent.
struct SizeBounds {
    std::optional<std::pair<int, int>> min, max;
};
std::optional<SizeBounds> sizeBounds(const std::string& display, unsigned long window);

// _MOTIF_WM_HINTS: which window-manager functions and decorations the window
// allows; a part the flags leave out is absent.
struct MotifHints {
    std::optional<unsigned long> functions, decorations;
};
std::optional<MotifHints> motifHints(const std::string& display, unsigned long window);
// The bits of MotifHints, as the Motif window manager defined them. With the
// "all" bit set, the other bits name what is taken away instead.
namespace motif {
inline constexpr unsigned long kFuncAll = 1, kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16,
                               kFuncClose = 32;
inline constexpr unsigned long kDecorAll = 1, kDecorBorder = 2, kDecorResizeHandle = 4, kDecorTitle = 8,
                               kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64;
} // namespace motif

// The names of the atoms of an ATOM-list property such as
// _NET_WM_ALLOWED_ACTIONS; empty when the property is not set.
std::vector<std::string> atomList(const std::string& display, unsigned long window, const std::string& property);

// _NET_WM_NAME, the name as UTF-8, exactly as the window set it.
std::optional<std::string> utf8Name(const std::string& display, unsigned long window);

// WM_TRANSIENT_FOR: the window a dialog belongs to; absent when not set.
std::optional<unsigned long> transientFor(const std::string& display, unsigned long window);

// _NET_WM_PID: the process that says it owns the window.
std::optional<long> windowPid(const std::string& display, unsigned long window);

// The window exists and is mapped with all its ancestors, so it can show.
bool windowViewable(const std::string& display, unsigned long window);

// A window manager has taken over the screen: it set
// _NET_SUPPORTING_WM_CHECK on the root window.
bool windowManagerRunning(const std::string& display);

} // namespace rw
