#pragma once
// Turns a fuzzer's bytes into what a player and a clock do to the game.
// Events are read from the front, one byte each unless it says more follow:
//   L R U D Z     the arrow keys and Z
//   K c0 c1 s     any key: code c0 + 256 c1 as a signed 16-bit code, shift s
//   t / T n       one climb tick / n + 1 of them (through a host, the clock
//                 runs on that many ticks, as after a stall, and it wakes once)
//   s / S n       one slide tick / n + 1 of them, the same way
//   m             the player dismisses the game-over message
//   F             a fresh start
//   anything else a key with that byte as its code
// The deals come from the back of the same bytes, one byte a draw, so the
// fuzzer chooses boards as freely as moves: byte b draws b / 256, and 255
// draws the largest float below 1, the very edge of what a host may hand out.
// Once the bytes are used up, draws come from a fixed generator.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "host/virtual_keys.h"

namespace snoutsum::test {

struct Event {
    enum Kind { Key, Tick1, Tick2, Dismiss, Restart, End };
    Kind kind = End;
    std::int16_t code = 0;
    int shift = 0;
    int repeat = 1;
};

class EventScript {
public:
    EventScript(const std::uint8_t* data, std::size_t size) : next_(data), end_(data + size) {}

    Event next()
    {
        if (next_ >= end_)
            return {};
        const std::uint8_t b = *next_++;
        switch (b) {
        case 'L': return key(key::Left);
        case 'R': return key(key::Right);
        case 'U': return key(key::Up);
        case 'D': return key(key::Down);
        case 'Z': return key(key::Z);
        case 'K': {
            const int low = byte();
            const int high = byte();
            const int shift = byte();
            return key(static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8)), shift);
        }
        case 't': return {Event::Tick1};
        case 'T': return {Event::Tick1, 0, 0, byte() + 1};
        case 's': return {Event::Tick2};
        case 'S': return {Event::Tick2, 0, 0, byte() + 1};
        case 'm': return {Event::Dismiss};
        case 'F': return {Event::Restart};
        default: return key(static_cast<std::int16_t>(b));
        }
    }

    float draw()
    {
        if (next_ < end_) {
            const std::uint8_t b = *--end_;
            return b == 255 ? std::nextafter(1.0f, 0.0f) : static_cast<float>(b) / 256.0f;
        }
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }

private:
    static Event key(std::int16_t code, int shift = 0) { return {Event::Key, code, shift}; }
    int byte() { return next_ < end_ ? *next_++ : 0; }

    const std::uint8_t* next_;
    const std::uint8_t* end_;
    std::uint32_t state_ = 2463534242u;
};

} // namespace snoutsum::test
