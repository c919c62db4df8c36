#pragma once
// What the tests of the game as a process share: the binary as built, an
// environment that names no display, and the shape of a one-line answer.

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/x_session.h"

namespace cli {

inline const std::string kGame = SNOUTSUM_GAME;

// Long enough for a loaded machine; a game that wrongly opens its window
// and keeps running is stopped here and fails on its status.
inline constexpr rw::Millis kRunLimit{20000};

// Ours, less every variable a platform plugin could find a display by, so
// that a test decides which one the game sees.
inline rw::Environment withoutDisplay()
{
    rw::Environment env = rw::Environment::inherited();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET"})
        env.unset(name);
    return env;
}

inline rw::CommandResult runGame(const std::vector<std::string>& args, const rw::Environment& env)
{
    std::vector<std::string> argv{kGame};
    argv.insert(argv.end(), args.begin(), args.end());
    return rw::runCommand(argv, env, kRunLimit);
}

// Exactly one line: some text and the newline that ends it, no other.
inline bool isOneLine(const std::string& text) { return text.size() > 1 && text.find('\n') == text.size() - 1; }

// How a status reads in a failure message: a signal is what a crash or an
// abort with a core dump looks like from here.
inline std::string describe(const rw::CommandResult& r)
{
    if (r.timedOut)
        return "still running after the time limit";
    if (r.exitStatus < 0)
        return "ended by a signal";
    return "exit status " + std::to_string(r.exitStatus);
}

} // namespace cli
