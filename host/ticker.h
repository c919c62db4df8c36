#pragma once
// The two timers of the game on one 16 ms grid, written once for every host.
// A host tells the ticker when a timer starts or stops and calls deliverDue
// whenever its own timer wakes it; the ticker hands the game, through the
// event gate, every tick that fell due by then. A timer started by the handler
// of a tick counts on from that tick's due time, so the pace carries across a
// slide-back without losing the time the handlers took.

#include <array>
#include <chrono>
#include <optional>

#include "host/event_gate.h"
#include "host/tick_grid.h"

namespace snoutsum {

class Ticker {
public:
    using Duration = TickGrid::Duration;

    explicit Ticker(EventGate& gate) : gate_(gate) {}

    // The monotonic clock hosts read `now` from.
    static Duration clock() { return std::chrono::steady_clock::now().time_since_epoch(); }

    // 0 stops the timer; anything else starts it, unless it runs already.
    void setInterval(TimerId timer, int milliseconds, Duration now);
    bool running(TimerId timer) const { return grid(timer).running(); }

    // Offers the game, each through the gate, every tick due by `now`; how
    // many the gate let through.
    int deliverDue(Duration now);
    // When the next tick of a running timer falls due; none while both stop.
    std::optional<Duration> nextDue() const;

private:
    TickGrid& grid(TimerId t) { return grids_[t == TimerId::Timer1 ? 0 : 1]; }
    const TickGrid& grid(TimerId t) const { return grids_[t == TimerId::Timer1 ? 0 : 1]; }

    EventGate& gate_;
    std::array<TickGrid, 2> grids_; // Timer1, Timer2
    // While a tick is being handled, the time it fell due.
    std::optional<Duration> tickDue_;
};

// For a host whose timers count whole milliseconds: how long it may sleep
// from `now` until `due`, rounded up (a wake-up a little late loses nothing,
// one early only costs a look), never below zero.
std::chrono::milliseconds wholeMillisecondsUntil(Ticker::Duration due, Ticker::Duration now);

} // namespace snoutsum
