/*
 * Opens an Xlib connection when built and closes it when destroyed, if opening succeeded.
 */
#include "tests/cli/display_hold.h"

#include <X11/Xlib.h>

namespace cli {

DisplayHold::DisplayHold(const std::string& display) : connection_(XOpenDisplay(display.c_str())) {}

DisplayHold::~DisplayHold()
{
    if (connection_ != nullptr)
        XCloseDisplay(static_cast<Display*>(connection_));
}

} // namespace cli
