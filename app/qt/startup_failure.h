#pragma once
// Start-up's fatal failures on Qt as one accurate line on stderr and exit
// status 1, instead of Qt's page of advice and an abort with a core dump.

namespace snoutsum {

// The line for a machine with no display named at all, before Qt is asked.
extern const char* const kNoDisplayLine;

// From before the application object is made until releaseStartupMessages:
// Qt's messages are held back, and a fatal one ends the program with a line
// that names the cause, read from what Qt reported on the way there (no
// such plugin, no display to connect to, a plugin that failed to start).
void holdStartupMessages();

// Once the application object exists: a platform that came up without any
// screen (linuxfb with no framebuffer), or one that shows Vulkan surfaces
// only (vkkhrdisplay), where the game would play on unseen, ends the
// program the same way rather than when the window is first shown.
void requireScreen();

// Qt's messages go to stderr again, as Qt prints them.
void releaseStartupMessages();

} // namespace snoutsum
