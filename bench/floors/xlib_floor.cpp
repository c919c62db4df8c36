// The Xlib floor: a plain X window of the game's size where the game puts its
// window, its background filled by the server, and an event loop that does
// nothing: the least a window on X can cost.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include "screen/layout.h"

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const int screen = DefaultScreen(display);
    const int width = snoutsum::layout::kClientWidth;
    const int height = snoutsum::layout::kClientHeight;
    // Qt's centring: the centre pixel of the screen under the window's own.
    const int left = (DisplayWidth(display, screen) - 1) / 2 - (width - 1) / 2;
    const int top = (DisplayHeight(display, screen) - 1) / 2 - (height - 1) / 2;
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), left, top, width, height, 0,
                                              BlackPixel(display, screen), WhitePixel(display, screen));

    const char name[] = "Snoutsum floor Xlib";
    XStoreName(display, window, name);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name), static_cast<int>(std::strlen(name)));
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PPosition | PMinSize | PMaxSize;
    hints->x = left;
    hints->y = top;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
    XSelectInput(display, window, ExposureMask | KeyPressMask);

    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
