#pragma once
// What every start-up does alike, whatever the platform: read the command
// line and answer --help and --version, choose the random source that
// --seed asks for, and put the game on its host, bound and dealt. A host's
// main adds only what its platform needs around this: its application
// object, its window, its loop or its page's callbacks.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "host/clock_random.h"
#include "host/host_base.h"
#include "rules/game.h"

namespace snoutsum {

// Where a start-up's words go: the standard streams, a console window, a
// message box or a line on a page.
class StartUpOutput {
public:
    virtual ~StartUpOutput() = default;
    // --help's or --version's text, with its final newline. False when it
    // could not be written (a full disk, a closed pipe).
    virtual bool answer(const std::string& text) = 0;
    // One error line, without its newline.
    virtual void complain(const std::string& line) = 0;
};

// Exit statuses: a wrong command line, as getopt's programs use, and an
// answer that did not get out.
inline constexpr int kUsageStatus = 2;
inline constexpr int kFailureStatus = 1;

// What the command line asks for: options to play with, or, once answered
// or refused, the status to exit with.
struct StartUp {
    std::optional<Options> play;
    int exitStatus = 0;
};
StartUp readCommandLine(std::span<const std::string_view> arguments, StartUpOutput& output);

// The clock-seeded source, or the seeded one that --seed asks for.
ClockRandom randomSource(const Options& options);

// The game on its host, from start-up until the program ends: the host's
// events bound to the game's handlers, and the first deal made, so the title
// is drawn before the window first shows.
class Session {
public:
    explicit Session(HostBase& host);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Game& game() { return game_; }

private:
    Game game_;
};

} // namespace snoutsum
