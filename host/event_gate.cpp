#include "host/event_gate.h"

namespace snoutsum {

bool EventGate::deliverKey(std::int16_t code, int shift)
{
    if (!sink_ || !keyGateOpen_ || messageOpen_)
        return false;
    sink_->Form_KeyDown(code, shift);
    return true;
}

bool EventGate::deliverTick(TimerId timer)
{
    if (!sink_ || !timerRunning(timer) || messageOpen_)
        return false;
    if (timer == TimerId::Timer1)
        sink_->Timer1_Timer();
    else
        sink_->Timer2_Timer();
    return true;
}

} // namespace snoutsum
