// A storm of random key events for whichever window has the keyboard: taps
// of arrows, Z, Enter, Escape, Space, letters, digits, function and editing
// keys, with Shift, Control, Alt and Super held down for stretches, and keys
// held alone long enough for the server to repeat them. No combination that
// a window manager or the X server keeps for itself (Alt+F4, Alt+Tab,
// Ctrl+Alt+anything, Super+D...) is ever pressed: those would end, hide or
// move the window, or the session, rather than test the game.
#pragma once

#include "tests/e2e/x_keyboard.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace rw {

enum class StormKeys {
    All,
    // Without the keys that dismiss a message box (Enter, Space, Escape).
    KeepingTheBoxOpen,
};

struct StormReport {
    long events = 0; // presses and releases
    int modifierPresses = 0;
    int heldKeys = 0;    // keys held alone for the server to repeat
    bool allSent = true; // no key was missing from the keymap
    std::string describe() const;
};

// Every key a storm may press, by keysym name.
std::vector<std::string> stormKeysyms();

// Random events from the seed for about `duration`, at a pace the game can
// read; every key is up again when it returns.
StormReport keyStorm(XKeyboard& keyboard, StormKeys keys, std::chrono::milliseconds duration, std::uint32_t seed);

} // namespace rw
