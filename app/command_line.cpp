#include "app/command_line.h"

#include <charconv>
#include <vector>

#include "screen/layout.h"

namespace snoutsum {

namespace {

constexpr std::string_view kSeedOption = "--seed";
constexpr std::string_view kScaleOption = "--scale";

bool isHelp(std::string_view a) { return a == "-h" || a == "--help"; }
bool isVersion(std::string_view a) { return a == "-v" || a == "--version"; }

std::string quoted(std::string_view argument) { return "'" + quotedArgument(argument) + "'"; }

// Digits only: no sign, no spaces, no hex. from_chars alone would take the
// leading digits of "12abc" and stop.
std::optional<std::uint64_t> wholeNumber(std::string_view text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt; // more digits than 64 bits hold
    return value;
}

// The length in bytes of the UTF-8 sequence starting at s[i] and its code
// point, or 0 when the bytes there are not well-formed UTF-8.
std::size_t utf8Sequence(std::string_view s, std::size_t i, char32_t& codePoint)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

std::string hexEscape(const char* prefix, unsigned value, int digits)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = prefix;
    for (int d = digits - 1; d >= 0; --d)
        out += kHex[(value >> (4 * d)) & 0xF];
    return out;
}

// Reads arguments left to right; the first thing wrong ends it.
class Parser {
public:
    explicit Parser(std::span<const std::string_view> arguments) : args_(arguments) {}

    ParsedCommandLine run()
    {
        for (i_ = 0; i_ < args_.size() && error_.empty(); ++i_)
            take(args_[i_]);
        if (!error_.empty())
            return {std::nullopt, "snoutsum: " + error_};
        return {options_, {}};
    }

private:
    void take(std::string_view arg)
    {
        // --help and --version answer without playing, so anything beside
        // them would be silently ignored: refuse it instead.
        if (standAlone_) {
            error_ = quoted(*standAlone_) + " must be the only argument, but " + quoted(arg) + " came with it";
            return;
        }
        if (isHelp(arg) || isVersion(arg)) {
            if (i_ > 0) {
                error_ = quoted(arg) + " must be the only argument, but " + quoted(args_[0]) + " came with it";
                return;
            }
            standAlone_ = arg;
            options_.action = isHelp(arg) ? Options::Action::Help : Options::Action::Version;
            return;
        }
        if (arg.empty() || arg[0] != '-' || arg == "-") {
            error_ = "unexpected argument " + quoted(arg) + ": snoutsum takes options only (see snoutsum --help)";
            return;
        }

        const auto eq = arg.find('=');
        const std::string_view name = arg.substr(0, eq);
        if (eq != std::string_view::npos && (isHelp(name) || isVersion(name))) {
            error_ = "option " + quoted(arg) + ": " + std::string(name) + " takes no value";
            return;
        }
        if (name != kSeedOption && name != kScaleOption) {
            error_ = "unknown option " + quoted(arg) + " (see snoutsum --help)";
            return;
        }
        if ((name == kSeedOption && options_.seed) || (name == kScaleOption && options_.scale)) {
            error_ = "option " + quoted(arg) + ": " + std::string(name) + " may be given only once";
            return;
        }

        std::string_view value;
        if (eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
        } else if (i_ + 1 < args_.size()) {
            value = args_[++i_];
        } else {
            error_ = "option " + quoted(arg) + " needs a value: " + range(name);
            return;
        }

        const auto number = wholeNumber(value);
        constexpr auto kMinScale = static_cast<std::uint64_t>(layout::kMinScale);
        constexpr auto kMaxScale = static_cast<std::uint64_t>(layout::kMaxScale);
        if (name == kSeedOption && number && *number <= kMaxSeed) {
            options_.seed = static_cast<std::uint32_t>(*number);
        } else if (name == kScaleOption && number && *number >= kMinScale && *number <= kMaxScale) {
            options_.scale = static_cast<int>(*number);
        } else {
            error_ = "option " + std::string(name) + " takes " + range(name) + ", not " + quoted(value);
        }
    }

    static std::string range(std::string_view name)
    {
        if (name == kSeedOption)
            return "a whole number from 0 to " + std::to_string(kMaxSeed);
        return "a whole number from " + std::to_string(layout::kMinScale) + " to " +
               std::to_string(layout::kMaxScale);
    }

    std::span<const std::string_view> args_;
    std::size_t i_ = 0;
    Options options_;
    std::optional<std::string_view> standAlone_; // the --help or --version given
    std::string error_;
};

} // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) { return Parser(arguments).run(); }

ParsedCommandLine parseCommandLine(int argc, const char* const* argv)
{
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parseCommandLine(arguments);
}

std::string quotedArgument(std::string_view argument, std::size_t limit)
{
    std::string out;
    std::size_t shown = 0; // characters as the terminal shows them
    for (std::size_t i = 0; i < argument.size();) {
        char32_t cp = 0;
        std::size_t length = utf8Sequence(argument, i, cp);
        // An escape counts as the characters it is written with, a UTF-8
        // sequence as the one character it shows.
        std::string piece;
        std::size_t width = 1;
        if (length == 0) {
            piece = hexEscape("\\x", static_cast<unsigned char>(argument[i]), 2);
            length = 1;
            width = piece.size();
        } else if (cp < 0x20 || cp == 0x7F) {
            piece = hexEscape("\\x", static_cast<unsigned>(cp), 2);
            width = piece.size();
        } else if (cp >= 0x80 && cp < 0xA0) {
            // C1 controls: some terminals act on these in UTF-8 too.
            piece = hexEscape("\\u", static_cast<unsigned>(cp), 4);
            width = piece.size();
        } else {
            piece.assign(argument.substr(i, length));
        }
        if (shown + width > limit)
            return out + "...";
        out += piece;
        shown += width;
        i += length;
    }
    return out;
}

std::string helpText()
{
    return "usage: snoutsum [--seed N] [--scale N]\n"
           "       snoutsum --help | --version\n"
           "\n"
           "Make a row of four tiles add up to 10 before the pig reaches the top of its\n"
           "pole. The arrow keys move the cursor, Z swaps its two tiles.\n"
           "\n"
           "  --seed N       deal the games from seed N (0 to " +
           std::to_string(kMaxSeed) +
           "): the same N\n"
           "                 deals the same games, one after another, on every machine\n"
           "  --scale N      show each pixel of the game as N x N screen pixels (" +
           std::to_string(layout::kMinScale) + " to " + std::to_string(layout::kMaxScale) +
           ")\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n";
}

bool writeAll(std::FILE* out, std::string_view text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // A full disk shows only when the buffer is flushed.
    return std::fflush(out) == 0 && written && !std::ferror(out);
}

} // namespace snoutsum
