#pragma once
// A wake-up of Qt's event loop at an exact time of the monotonic clock. Qt's
// timers count whole milliseconds and may be coalesced, so a tick due at
// 16.000 ms wakes at 17 and the grid's intervals come out ragged. A timerfd
// armed with an absolute CLOCK_MONOTONIC deadline (TFD_TIMER_ABSTIME) and
// watched by a QSocketNotifier wakes the loop at the due time to the
// nanosecond: one wake-up per tick, neither rounded nor drifting.

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

namespace snoutsum::qt {

class MonotonicWake {
public:
    // Time since the monotonic clock's epoch: std::chrono::steady_clock's,
    // which on Linux is CLOCK_MONOTONIC.
    using Duration = std::chrono::nanoseconds;

    explicit MonotonicWake(std::function<void()> onWake);
    ~MonotonicWake();
    MonotonicWake(const MonotonicWake&) = delete;
    MonotonicWake& operator=(const MonotonicWake&) = delete;

    // Calls onWake once, at `due` or as soon after as the loop gets to it
    // (at once when `due` has passed); replaces any wake-up set before.
    void wakeAt(Duration due);
    void stop();

private:
    void expired();

    std::function<void()> onWake_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Only where a timerfd cannot be had (no file descriptors left): Qt's
    // precise timer, to the millisecond.
    std::unique_ptr<QTimer> fallback_;
};

} // namespace snoutsum::qt
