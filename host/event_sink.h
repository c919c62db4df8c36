#pragma once
// The four events a host raises, as the game receives them. A host holds one
// of these and never knows what stands behind it; start-up binds the game.

#include <cstdint>

namespace snoutsum {

class EventSink {
public:
    virtual ~EventSink() = default;

    // Start-up, before the window is first shown.
    virtual void Form_Load() = 0;
    // A virtual key code, by reference: the handler may write to it and reads
    // its own writes back. Shift: 1 Shift, 2 Control, 4 Alt.
    virtual void Form_KeyDown(std::int16_t& KeyCode, int Shift) = 0;
    // A tick of the climb timer.
    virtual void Timer1_Timer() = 0;
    // A tick of the slide timer.
    virtual void Timer2_Timer() = 0;
};

} // namespace snoutsum
