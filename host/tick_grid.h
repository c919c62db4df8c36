#pragma once
// The pace of a timer set to interval 1: one tick every 16 ms on a grid of a
// monotonic clock. Ticks fall due at start + 16 ms, start + 32 ms, ... and a
// host asks how many fell due since it last asked, so a tick that comes late
// does not push the ones after it back: the game keeps its pace whatever the
// toolkit's timer resolution. After a long stall (a machine waking from
// sleep, a debugger) only a few missed ticks are owed and the grid moves on
// from now, so the pig never leaps up the pole in one burst.

#include <chrono>

namespace snoutsum {

class TickGrid {
public:
    using Duration = std::chrono::nanoseconds;

    // One tick of a timer set to interval 1: as fast as the game is meant to go.
    static constexpr Duration kPeriod = std::chrono::milliseconds(16);
    // Ticks owed at most after a stall: 8 ticks, 128 ms, covers the hiccups of
    // a loaded machine without a visible jump; anything longer is let go.
    static constexpr int kMaxCatchUp = 8;

    // The first tick falls due one period after `now`.
    void start(Duration now);
    void stop() { running_ = false; }
    bool running() const { return running_; }

    // How many ticks fell due by `now` since the last call (at most
    // kMaxCatchUp), and moves past them.
    int takeDue(Duration now);
    // When the next tick falls due; meaningful only while running.
    Duration nextDue() const { return next_; }

private:
    bool running_ = false;
    Duration next_{};
};

} // namespace snoutsum
