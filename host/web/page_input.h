#pragma once
// What a page hands the game, read without the browser: the keys of a
// KeyboardEvent as virtual key codes, and the seed in the page's address as
// the command line's arguments, so that ?seed=N is read, and rejected, as
// --seed N is. Standard library only: the tests run it under Node.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace snoutsum::web {

// A KeyboardEvent's `key` (the key as the keyboard layout names it) as a
// virtual key code: letters by their capital whatever the shift state, as
// the desktop hosts do.
std::int16_t virtualKeyCode(std::string_view key);

// Whether the browser would scroll the page for this key (arrows, Space,
// Page Up and Down, Home, End): the page keeps those for the game.
bool scrollsPage(std::string_view key);

// The address's query ("?seed=42&x=1", with or without its "?") as the
// command line's arguments: each seed parameter as "--seed" and its
// percent-decoded value ("--seed" alone when it has no "="); every other
// parameter is the browser's or a link's business, not the game's.
std::vector<std::string> seedArguments(std::string_view query);

} // namespace snoutsum::web
