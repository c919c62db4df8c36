#pragma once
// A finger on the game read as the key a player means: a swipe is the arrow
// key of its direction (its longer axis), a tap is Z. One finger at a time:
// others that land while it is down are not followed. Positions are in CSS
// pixels, so a swipe is as long on every screen; times in milliseconds.

#include <cstdint>
#include <optional>

namespace snoutsum {

// A touch that lifts within this distance of where it landed, never having
// gone farther, is a tap: the platforms' own touch slop is 8 dp (Android)
// to 10 pt (iOS), within which a finger that means to stay still wobbles.
inline constexpr double kTapTravel = 10;
// ... and lifts within this time: a longer touch is a long press or a
// resting thumb, which the platforms take for something else from 500 ms.
inline constexpr double kTapMilliseconds = 500;
// A touch that has gone this far along one axis is a swipe, at once, not
// when it lifts, so the cursor moves while the thumb is still going; however
// slowly it went, since a thumb that pauses before it swipes means the swipe.
// Twice the tap's travel, so that a wobbling tap is never taken for a swipe
// (a touch that lifts between the two is neither), and well short of the
// 30 to 100 pixels a thumb flicks across, or of a tile as a phone shows it
// (43 CSS pixels on a phone 360 wide, 53 on one 390 wide).
inline constexpr double kSwipeTravel = 20;

class TouchGestures {
public:
    void down(long finger, double x, double y, double milliseconds);
    // The arrow key of a swipe, the first time the finger has gone far
    // enough; nothing after that until it lifts.
    std::optional<std::int16_t> moved(long finger, double x, double y, double milliseconds);
    // Z for a tap, an arrow for a swipe that went far enough on its last
    // stretch, or nothing.
    std::optional<std::int16_t> up(long finger, double x, double y, double milliseconds);
    // The browser took the touch over (a scroll, a system gesture): nothing.
    void cancel(long finger);

private:
    std::optional<std::int16_t> swipe(double x, double y);

    std::optional<long> finger_;
    double startX_ = 0, startY_ = 0, startTime_ = 0;
    double farthest_ = 0; // the largest distance from the start so far
    bool swiped_ = false;
};

} // namespace snoutsum
