#pragma once
// make bench's trace of keys and ticks. The bench's own builds of the game
// (-DSNOUTSUM_TICK_TRACE=ON) bind the game to its host through traced(); the
// shipped game is bound directly and has none of this in it.
//
// The trace: one line for every key and tick the host hands the game, written
// and flushed before the game handles it (a game ended by a kill still leaves
// its lines):
//     K|1|2 STEADY_NS SYSTEM_NS
// K a key, 1 a Timer1 tick, 2 a Timer2 tick, then the steady and the system
// clock in nanoseconds since their epochs. bench/run-bench reads the climb's
// pace from it; the system clock lets it line up a Windows build's times,
// whose steady clock is not the bench's, with its own.

#include <cstdio>

#include "host/event_sink.h"

namespace snoutsum {

// Both clocks, read one after the other.
struct TraceStamp {
    long long steadyNs;
    long long systemNs;
};
TraceStamp clocksNow();

// Stands between the host and the game: writes a line for each key and tick
// it is handed, then hands it on. Form_Load is handed on without a line.
class TracingSink : public EventSink {
public:
    using Clocks = TraceStamp (*)();

    // Takes the file over, and closes it when it goes.
    TracingSink(EventSink& game, std::FILE* file, Clocks clocks = clocksNow);
    ~TracingSink() override;
    TracingSink(const TracingSink&) = delete;
    TracingSink& operator=(const TracingSink&) = delete;

    void Form_Load() override;
    void Form_KeyDown(std::int16_t& KeyCode, int Shift) override;
    void Timer1_Timer() override;
    void Timer2_Timer() override;

private:
    void line(char what);

    EventSink& game_;
    std::FILE* file_;
    Clocks clocks_;
};

// Start-up's hook, where the game is bound to the host: when the environment
// variable SNOUTSUM_TICK_TRACE_FILE names a file, a TracingSink that writes
// there (from the start: the file is made now) and lives as long as the
// program; otherwise, or when the file cannot be made (said on stderr), the
// game itself.
EventSink& traced(EventSink& game);

} // namespace snoutsum
