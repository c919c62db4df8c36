#include "host/ticker.h"

#include <algorithm>

namespace snoutsum {

void Ticker::setInterval(TimerId timer, int milliseconds, Duration now)
{
    gate_.setTimerRunning(timer, milliseconds != 0);
    TickGrid& g = grid(timer);
    if (milliseconds == 0)
        g.stop();
    else if (!g.running()) // setting a running timer again does not restart its tick
        g.start(tickDue_.value_or(now));
}

int Ticker::deliverDue(Duration now)
{
    int reached = 0;
    // A handler may stop its timer and start the other, which may then be
    // owed ticks of its own: go round until no timer is owed any.
    for (bool delivered = true; delivered;) {
        delivered = false;
        for (const TimerId id : {TimerId::Timer1, TimerId::Timer2}) {
            TickGrid& g = grid(id);
            const int owed = g.takeDue(now);
            const Duration after = g.nextDue();
            for (int i = 0; i < owed && g.running(); ++i) {
                // Nested calls come from a modal loop inside a handler (the
                // game-over box): the outer tick's time is put back after.
                const std::optional<Duration> outer = tickDue_;
                tickDue_ = after - (owed - i) * TickGrid::kPeriod;
                if (gate_.deliverTick(id)) {
                    delivered = true;
                    ++reached;
                }
                tickDue_ = outer;
            }
        }
    }
    return reached;
}

std::optional<Ticker::Duration> Ticker::nextDue() const
{
    std::optional<Duration> next;
    for (const TickGrid& g : grids_)
        if (g.running() && (!next || g.nextDue() < *next))
            next = g.nextDue();
    return next;
}

std::chrono::milliseconds wholeMillisecondsUntil(Ticker::Duration due, Ticker::Duration now)
{
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(due - now), std::chrono::milliseconds(0));
}

} // namespace snoutsum
