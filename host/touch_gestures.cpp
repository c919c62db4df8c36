#include "host/touch_gestures.h"

#include <algorithm>
#include <cmath>

#include "host/virtual_keys.h"

namespace snoutsum {

void TouchGestures::down(long finger, double x, double y, double milliseconds)
{
    if (finger_)
        return;
    finger_ = finger;
    startX_ = x;
    startY_ = y;
    startTime_ = milliseconds;
    farthest_ = 0;
    swiped_ = false;
}

std::optional<std::int16_t> TouchGestures::swipe(double x, double y)
{
    const double dx = x - startX_;
    const double dy = y - startY_;
    farthest_ = std::max(farthest_, std::hypot(dx, dy));
    if (swiped_ || std::max(std::abs(dx), std::abs(dy)) < kSwipeTravel)
        return std::nullopt;
    swiped_ = true;
    if (std::abs(dx) > std::abs(dy))
        return dx > 0 ? key::Right : key::Left;
    return dy > 0 ? key::Down : key::Up;
}

std::optional<std::int16_t> TouchGestures::moved(long finger, double x, double y, double)
{
    if (finger_ != finger)
        return std::nullopt;
    return swipe(x, y);
}

std::optional<std::int16_t> TouchGestures::up(long finger, double x, double y, double milliseconds)
{
    if (finger_ != finger)
        return std::nullopt;
    finger_.reset();
    if (const auto arrow = swipe(x, y))
        return arrow;
    if (!swiped_ && farthest_ <= kTapTravel && milliseconds - startTime_ <= kTapMilliseconds)
        return key::Z;
    return std::nullopt;
}

void TouchGestures::cancel(long finger)
{
    if (finger_ == finger)
        finger_.reset();
}

} // namespace snoutsum
