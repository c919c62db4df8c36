#pragma once
// The command line of every host that has a console: what the player asked
// for, or the one line that says what is wrong with it. Standard library
// only, so each host's start-up shares it and a test runs it without a window.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace snoutsum {

// What --seed accepts: any 32-bit seed.
inline constexpr std::uint32_t kMaxSeed = UINT32_MAX;

// How many characters of an argument an error line quotes before "...".
inline constexpr std::size_t kQuotedArgumentLimit = 40;

struct Options {
    enum class Action { Play, Help, Version };
    Action action = Action::Play;
    std::optional<std::uint32_t> seed;
    std::optional<int> scale; // layout::kMinScale to layout::kMaxScale

    bool operator==(const Options&) const = default;
};

// Either the options or, when the command line is wrong, the error line:
// "snoutsum: ..." without its newline.
struct ParsedCommandLine {
    std::optional<Options> options;
    std::string error;
};

// The arguments after the program's name.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments);
ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

// An argument as an error line shows it: control characters and bytes that
// are not UTF-8 as \xHH (C1 controls as \u00HH), so nothing the player typed
// can move the cursor or recolour the terminal, and cut to `limit`
// characters plus "..." so that a pasted page stays a short line.
std::string quotedArgument(std::string_view argument, std::size_t limit = kQuotedArgumentLimit);

// What --help prints, with its final newline.
std::string helpText();

// Writes text to `out` and flushes it. False when any of it could not be
// written: a --help sent to a full disk or a closed pipe must not look like
// it worked.
bool writeAll(std::FILE* out, std::string_view text);

} // namespace snoutsum
