#include "host/event_gate.h"

#ifdef SNOUTSUM_TICK_TRACE
#include <chrono>
#include <cstdio>
#include <cstdlib>
#endif

namespace snoutsum {

#ifdef SNOUTSUM_TICK_TRACE
namespace {

// Benchmark aid, compiled only with -DSNOUTSUM_TICK_TRACE=ON (make bench's own
// builds; the shipped game has none of it). When SNOUTSUM_TICK_TRACE_FILE
// names a file, every key and tick that gets through to the game leaves one
// line there: K, 1 or 2, then the steady and the system clock in
// nanoseconds. The bench reads the climb's pace from it, and the system
// clock lets it line up a Windows build's times with its own.
void traceDelivery(char what)
{
    static std::FILE* const file = [] {
        const char* path = std::getenv("SNOUTSUM_TICK_TRACE_FILE");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    if (!file)
        return;
    const auto ns = [](auto time) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
    };
    std::fprintf(file, "%c %lld %lld\n", what, ns(std::chrono::steady_clock::now()),
                 ns(std::chrono::system_clock::now()));
    std::fflush(file); // a game ended by a kill still leaves its lines
}

} // namespace
#endif

bool EventGate::deliverKey(std::int16_t code, int shift)
{
    if (!sink_ || !keyGateOpen_ || messageOpen_)
        return false;
#ifdef SNOUTSUM_TICK_TRACE
    traceDelivery('K');
#endif
    sink_->Form_KeyDown(code, shift);
    return true;
}

bool EventGate::deliverTick(TimerId timer)
{
    if (!sink_ || !timerRunning(timer) || messageOpen_)
        return false;
#ifdef SNOUTSUM_TICK_TRACE
    traceDelivery(timer == TimerId::Timer1 ? '1' : '2');
#endif
    if (timer == TimerId::Timer1)
        sink_->Timer1_Timer();
    else
        sink_->Timer2_Timer();
    return true;
}

} // namespace snoutsum
