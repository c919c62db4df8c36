#include "bench/tick_trace/tick_trace.h"

#include <chrono>
#include <cstdlib>
#include <forward_list>

namespace snoutsum {

TraceStamp clocksNow()
{
    const auto ns = [](auto time) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
    };
    const long long steady = ns(std::chrono::steady_clock::now());
    return {steady, ns(std::chrono::system_clock::now())};
}

TracingSink::TracingSink(EventSink& game, std::FILE* file, Clocks clocks) :
    game_(game), file_(file), clocks_(clocks)
{
}

TracingSink::~TracingSink()
{
    if (file_)
        std::fclose(file_);
}

void TracingSink::line(char what)
{
    const TraceStamp now = clocks_();
    std::fprintf(file_, "%c %lld %lld\n", what, now.steadyNs, now.systemNs);
    std::fflush(file_);
}

void TracingSink::Form_Load() { game_.Form_Load(); }

void TracingSink::Form_KeyDown(std::int16_t& KeyCode, int Shift)
{
    line('K');
    game_.Form_KeyDown(KeyCode, Shift);
}

void TracingSink::Timer1_Timer()
{
    line('1');
    game_.Timer1_Timer();
}

void TracingSink::Timer2_Timer()
{
    line('2');
    game_.Timer2_Timer();
}

EventSink& traced(EventSink& game)
{
    const char* path = std::getenv("SNOUTSUM_TICK_TRACE_FILE");
    if (!path || !*path)
        return game;
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        std::fprintf(stderr, "snoutsum: cannot write the tick trace to %s\n", path);
        return game;
    }
    // Kept to the program's end, as the host holds on to what it is bound to.
    static std::forward_list<TracingSink> sinks;
    return sinks.emplace_front(game, file);
}

} // namespace snoutsum
