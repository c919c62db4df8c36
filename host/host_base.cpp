#include "host/host_base.h"

namespace snoutsum {

int HostBase::wake()
{
    const int reached = ticker_.deliverDue(now());
    scheduleWake(ticker_.nextDue());
    return reached;
}

void HostBase::setTimerInterval(TimerId timer, int milliseconds)
{
    ticker_.setInterval(timer, milliseconds, now());
    scheduleWake(ticker_.nextDue());
}

void HostBase::showMessage(const std::string& prompt, const std::string& title)
{
    gate_.setMessageOpen(true);
    if (openMessage(prompt, title) == MessageEnd::Dismissed)
        gate_.setMessageOpen(false);
}

} // namespace snoutsum
