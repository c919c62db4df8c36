#include "host/tick_grid.h"

namespace snoutsum {

void TickGrid::start(Duration now)
{
    running_ = true;
    next_ = now + kPeriod;
}

int TickGrid::takeDue(Duration now)
{
    if (!running_ || now < next_)
        return 0;
    const auto behind = (now - next_) / kPeriod + 1;
    if (behind > kMaxCatchUp) {
        // Too far behind: owe the cap, and count the grid on from now.
        next_ = now + kPeriod;
        return kMaxCatchUp;
    }
    next_ += behind * kPeriod;
    return static_cast<int>(behind);
}

} // namespace snoutsum
