#pragma once
// Two things X lets happen to the window that Qt leaves unanswered:
//  - Any client of the display may destroy any window, ours included (a
//    misbehaving window manager or any other program). Qt carries on
//    without it, and the game would climb, end and wait for its box to be
//    dismissed with nothing on the screen, until killed. Instead it says so
//    in one line on stderr and ends with status 1.
//  - While the game-over box is open, Qt drops the window manager's request
//    to close the window it blocks, so the close box seems dead. The game
//    ends with status 0 instead, as closing the window does at any other time.

#include <QAbstractNativeEventFilter>
#include <memory>

class QWidget;

namespace snoutsum {

// Call once the window has been shown. Watches for as long as the result
// lives, which must end before the window itself is destroyed, or the game's
// own clean-up would look like someone else's doing. Null on a platform other
// than X (a Wayland client's surfaces cannot be destroyed by another one) and
// on one with no X connection behind its X interface (offscreen).
std::unique_ptr<QAbstractNativeEventFilter> watchWindowOnX(const QWidget& window);

} // namespace snoutsum
