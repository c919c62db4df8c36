#pragma once
// Which raw events a host may hand to the game, written once for every host.
// A key passes only while the key gate is open, a tick only while its timer
// runs, and nothing at all while the modal message is open: a message box
// that keeps pumping timer messages (as Win32's does) and one that returns at
// once and is dismissed later (as a browser's is) both hold events back here.

#include <array>
#include <cstdint>

#include "host/event_sink.h"
#include "host/host_services.h"

namespace snoutsum {

class EventGate {
public:
    // Nothing is delivered until a sink is bound.
    void bind(EventSink& sink) { sink_ = &sink; }

    void setKeyGate(bool open) { keyGateOpen_ = open; }
    bool keyGateOpen() const { return keyGateOpen_; }

    void setTimerRunning(TimerId timer, bool running) { running_[slot(timer)] = running; }
    bool timerRunning(TimerId timer) const { return running_[slot(timer)]; }

    // From the moment the message shows until it is dismissed.
    void setMessageOpen(bool open) { messageOpen_ = open; }
    bool messageOpen() const { return messageOpen_; }

    // Hands a key press or a tick to the game if the rules above let it
    // through; says whether it did. A dropped event is gone, not queued.
    bool deliverKey(std::int16_t code, int shift);
    bool deliverTick(TimerId timer);

private:
    static std::size_t slot(TimerId timer) { return timer == TimerId::Timer1 ? 0 : 1; }

    EventSink* sink_ = nullptr;
    bool keyGateOpen_ = true;       // open from the moment the window exists
    std::array<bool, 2> running_{}; // Timer1, Timer2: both stopped at start-up
    bool messageOpen_ = false;
};

} // namespace snoutsum
