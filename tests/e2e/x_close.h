// Asking a window to close the way a window manager's close box does: a
// WM_DELETE_WINDOW client message. xdotool has no such command in the
// version Debian ships, and not every test runs a window manager. And the
// rude way: destroying it outright, as any client of the display may.
#pragma once

#include <string>

namespace rw {

// True once the request was delivered to the X server.
bool requestClose(const std::string& display, unsigned long window);

// XDestroyWindow from a connection of the test's own; true once the server
// has handled it without an error.
bool destroyWindow(const std::string& display, unsigned long window);

} // namespace rw
