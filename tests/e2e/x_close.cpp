#include "tests/e2e/x_close.h"

// Kept apart from every Qt header: Xlib defines macros (None, Bool, Status)
// that collide with them.
#include <X11/Xlib.h>

#include <atomic>

namespace rw {

bool requestClose(const std::string& display, unsigned long window)
{
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(d, window, False, NoEventMask, &event);
    XSync(d, False);
    XCloseDisplay(d);
    return sent != 0;
}

namespace {

std::atomic<int> gDestroyErrors{0};

int countDestroyError(Display*, XErrorEvent*)
{
    ++gDestroyErrors;
    return 0;
}

} // namespace

bool destroyWindow(const std::string& display, unsigned long window)
{
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr)
        return false;
    // Xlib's own handler would end the test on a BadWindow.
    const auto previous = XSetErrorHandler(countDestroyError);
    const int before = gDestroyErrors.load();
    XDestroyWindow(d, window);
    XSync(d, False);
    const bool done = gDestroyErrors.load() == before;
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    return done;
}

} // namespace rw
