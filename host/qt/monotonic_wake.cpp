#include "host/qt/monotonic_wake.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "host/ticker.h"

namespace snoutsum::qt {

MonotonicWake::MonotonicWake(std::function<void()> onWake) : onWake_(std::move(onWake))
{
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { expired(); });
        return;
    }
    fallback_ = std::make_unique<QTimer>();
    fallback_->setSingleShot(true);
    fallback_->setTimerType(Qt::PreciseTimer);
    QObject::connect(fallback_.get(), &QTimer::timeout, [this] { onWake_(); });
}

MonotonicWake::~MonotonicWake()
{
    notifier_.reset(); // before its descriptor goes
    if (fd_ >= 0)
        close(fd_);
}

void MonotonicWake::wakeAt(Duration due)
{
    if (fallback_) {
        fallback_->start(wholeMillisecondsUntil(due, Ticker::clock()));
        return;
    }
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    // An all-zero time would disarm the timer: a deadline at or before the
    // clock's epoch is simply one that has passed.
    if (due <= Duration::zero())
        due = Duration(1);
    itimerspec at{};
    const seconds whole = duration_cast<seconds>(due);
    at.it_value.tv_sec = static_cast<time_t>(whole.count());
    at.it_value.tv_nsec = static_cast<long>((due - whole).count());
    // Setting the timer clears any expiry not yet read: the old wake-up is
    // gone, only this one counts.
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &at, nullptr);
}

void MonotonicWake::stop()
{
    if (fallback_) {
        fallback_->stop();
        return;
    }
    const itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
}

void MonotonicWake::expired()
{
    std::uint64_t count = 0;
    // Nothing to read: the timer was set again or stopped after it fired
    // and before the loop got here; that wake-up no longer stands.
    if (read(fd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count))
        return;
    onWake_();
}

} // namespace snoutsum::qt
