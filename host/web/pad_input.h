#pragma once
// A gamepad played as a keyboard. The page samples its pads on each animation
// frame and hands over what they hold; this turns those readings into the key
// presses a keyboard would have sent over the same time: one press as a
// button or direction goes down, the keyboard's auto-repeat while a direction
// stays held. Standard library only, so it is built and tested in every tree.
//
// The buttons are those of the Gamepad API's standard mapping: the d-pad and
// the left stick are the arrow keys, the bottom face button Z, and every
// other button a key of no meaning to the game, which starts play on the
// title (any key does) and does nothing in play.

#include <chrono>
#include <cstdint>
#include <vector>

namespace snoutsum::web {

// Button numbers of the standard mapping.
namespace pad {
inline constexpr int Bottom = 0; // the bottom face button (A, Cross)
inline constexpr int Start = 9;
inline constexpr int Up = 12;
inline constexpr int Down = 13;
inline constexpr int Left = 14;
inline constexpr int Right = 15;
// Buttons past these are not read.
inline constexpr int kButtons = 32;

constexpr std::uint32_t bit(int button) { return std::uint32_t{1} << button; }
} // namespace pad

// What the pads hold at one moment.
struct PadReading {
    // Bit i: button i is pressed, as the browser counts a press.
    std::uint32_t buttons = 0;
    // The left stick: x from -1 (left) to 1 (right), y from -1 (up) to 1
    // (down), as the standard mapping's axes 0 and 1.
    double stickX = 0;
    double stickY = 0;

    // Several pads play as one: a button held on any is held, and the stick
    // pushed furthest from its centre, along either axis, is the stick.
    void add(const PadReading& other);
};

// What one reading brings.
struct PadPresses {
    // The keys pressed since the last reading, in order, as virtual key codes.
    std::vector<std::int16_t> keys;
    // The bottom face button or Start went down: what dismisses a message.
    bool dismiss = false;
};

class PadInput {
public:
    using Duration = std::chrono::nanoseconds;

    // Auto-repeat as a desktop keyboard's at its usual settings: the first
    // repeat half a second after the press, long enough that a tap never
    // repeats, then some 30 a second, fast enough to cross the board in a
    // blink. Only the arrows repeat: a held Z swapping the pair back and
    // forth would undo itself, and the other buttons have nothing to repeat.
    static constexpr Duration kRepeatDelay = std::chrono::milliseconds(500);
    static constexpr Duration kRepeatInterval = std::chrono::microseconds(33333);

    // The stick counts as pushed one way once it is this far out along that
    // axis (half way), and as let go only once it is back within
    // kStickRelease: a stick resting near the threshold, or worn and never
    // quite centred, does not flicker between pushed and not. Pushed along
    // both axes, it is the further one; it keeps the way it is pushed until
    // that falls back within kStickRelease, so rolling it round a corner
    // turns from one way to the next once, not back and forth.
    static constexpr double kStickPress = 0.5;
    static constexpr double kStickRelease = 0.3;

    // The presses since the last reading, which `reading` holds at `now`
    // (a monotonic clock). At most one repeat comes per reading: after a
    // stall (a hidden page gets no frames) repeats go on from now, with no
    // burst of those missed.
    PadPresses read(const PadReading& reading, Duration now);

    // What is held now counts again only once let go: a press is a button
    // or direction going down, and this ends the repeat of the one held, so
    // that a button held as a message opens or closes neither dismisses it
    // nor acts behind it.
    void ignoreHeld() { repeating_ = kNone; }

private:
    enum class Way { None, Up, Down, Left, Right };

    Way stickWay(double x, double y) const;
    static std::int16_t wayKey(Way way);
    static std::int16_t buttonKey(int button);
    static bool repeats(int button) { return button >= pad::Up && button <= pad::Right; }
    void startRepeat(int input, std::int16_t key, Duration now);

    // An input is a button's number or kStick.
    static constexpr int kStick = pad::kButtons;
    static constexpr int kNone = -1;

    std::uint32_t held_ = 0; // buttons down at the last reading
    Way stick_ = Way::None;  // the way the stick was pushed then

    int repeating_ = kNone; // the input whose key repeats: the last pressed
    std::int16_t repeatKey_ = 0;
    Duration nextRepeat_{};
};

} // namespace snoutsum::web
