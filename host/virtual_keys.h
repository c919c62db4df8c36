#pragma once
// The virtual key codes that hosts hand to Form_KeyDown: the codes of the
// platform the game was designed on, which every other host translates to at
// its edge.

#include <cstdint>

namespace snoutsum::key {

inline constexpr std::int16_t Return = 13;
inline constexpr std::int16_t Shift = 16;
inline constexpr std::int16_t Control = 17;
inline constexpr std::int16_t Alt = 18;
inline constexpr std::int16_t Escape = 27;
inline constexpr std::int16_t Space = 32;
inline constexpr std::int16_t Left = 37;
inline constexpr std::int16_t Up = 38;
inline constexpr std::int16_t Right = 39;
inline constexpr std::int16_t Down = 40;
inline constexpr std::int16_t Z = 90;
// A code that no rule of the game reacts to, for keys that have none.
inline constexpr std::int16_t Unlisted = 255;

// The Shift argument of the key handler: 1 Shift, 2 Control, 4 Alt.
inline constexpr int shiftMask(bool shift, bool control, bool alt)
{
    return (shift ? 1 : 0) | (control ? 2 : 0) | (alt ? 4 : 0);
}

} // namespace snoutsum::key
