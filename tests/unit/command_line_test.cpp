// The command line: what each accepted one asks for, the exact line each
// rejected one gets, and how an argument is shown in that line.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "app/command_line.h"

using namespace snoutsum;

namespace {

using Args = std::vector<std::string>;

ParsedCommandLine parse(const Args& args)
{
    std::vector<std::string_view> views(args.begin(), args.end());
    return parseCommandLine(views);
}

std::string shown(const Args& args)
{
    std::string out;
    for (const auto& a : args)
        out += (out.empty() ? "" : " ") + ("'" + a + "'");
    return out;
}

struct Accepted {
    Args args;
    Options options;
};

std::ostream& operator<<(std::ostream& os, const Accepted& c) { return os << shown(c.args); }

Options play(std::optional<std::uint32_t> seed, std::optional<int> scale)
{
    return {Options::Action::Play, seed, scale};
}
constexpr Options kHelp{Options::Action::Help, {}, {}};
constexpr Options kVersion{Options::Action::Version, {}, {}};

class AcceptedCommandLine : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedCommandLine, GivesTheOptions)
{
    const auto parsed = parse(GetParam().args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(*parsed.options, GetParam().options);
    EXPECT_EQ(parsed.error, "");
}

INSTANTIATE_TEST_SUITE_P(
    Options, AcceptedCommandLine,
    ::testing::Values(Accepted{{}, play({}, {})}, Accepted{{"-h"}, kHelp}, Accepted{{"--help"}, kHelp},
                      Accepted{{"-v"}, kVersion}, Accepted{{"--version"}, kVersion},
                      Accepted{{"--seed", "42"}, play(42, {})}, Accepted{{"--seed=42"}, play(42, {})},
                      Accepted{{"--seed", "0"}, play(0, {})},
                      Accepted{{"--seed=4294967295"}, play(4294967295u, {})},
                      Accepted{{"--seed", "007"}, play(7, {})}, Accepted{{"--scale", "1"}, play({}, 1)},
                      Accepted{{"--scale=8"}, play({}, 8)}, Accepted{{"--seed", "3", "--scale", "2"}, play(3, 2)},
                      Accepted{{"--scale=5", "--seed=9"}, play(9, 5)}));

struct Rejected {
    Args args;
    std::string line;
};

std::ostream& operator<<(std::ostream& os, const Rejected& c) { return os << shown(c.args); }

class RejectedCommandLine : public ::testing::TestWithParam<Rejected> {};

TEST_P(RejectedCommandLine, GivesOneLineNamingTheArgument)
{
    const auto parsed = parse(GetParam().args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, GetParam().line);
}

const std::string kSeedRange = "a whole number from 0 to 4294967295";
const std::string kScaleRange = "a whole number from 1 to 8";

INSTANTIATE_TEST_SUITE_P(
    UnknownAndStray, RejectedCommandLine,
    ::testing::Values(
        Rejected{{"--bogus"}, "snoutsum: unknown option '--bogus' (see snoutsum --help)"},
        Rejected{{"-x"}, "snoutsum: unknown option '-x' (see snoutsum --help)"},
        Rejected{{"--bogus=1"}, "snoutsum: unknown option '--bogus=1' (see snoutsum --help)"},
        Rejected{{"--seeds=1"}, "snoutsum: unknown option '--seeds=1' (see snoutsum --help)"},
        Rejected{{"-platform"}, "snoutsum: unknown option '-platform' (see snoutsum --help)"},
        Rejected{{"foo"},
                 "snoutsum: unexpected argument 'foo': snoutsum takes options only (see snoutsum --help)"},
        Rejected{{"-"}, "snoutsum: unexpected argument '-': snoutsum takes options only (see snoutsum --help)"},
        Rejected{{""}, "snoutsum: unexpected argument '': snoutsum takes options only (see snoutsum --help)"},
        Rejected{{"--seed", "1", "2"},
                 "snoutsum: unexpected argument '2': snoutsum takes options only (see snoutsum --help)"}));

INSTANTIATE_TEST_SUITE_P(
    Values, RejectedCommandLine,
    ::testing::Values(
        Rejected{{"--seed"}, "snoutsum: option '--seed' needs a value: " + kSeedRange},
        Rejected{{"--scale"}, "snoutsum: option '--scale' needs a value: " + kScaleRange},
        Rejected{{"--seed", "abc"}, "snoutsum: option --seed takes " + kSeedRange + ", not 'abc'"},
        Rejected{{"--seed="}, "snoutsum: option --seed takes " + kSeedRange + ", not ''"},
        Rejected{{"--seed=-1"}, "snoutsum: option --seed takes " + kSeedRange + ", not '-1'"},
        Rejected{{"--seed", "+5"}, "snoutsum: option --seed takes " + kSeedRange + ", not '+5'"},
        Rejected{{"--seed", " 5"}, "snoutsum: option --seed takes " + kSeedRange + ", not ' 5'"},
        Rejected{{"--seed", "5x"}, "snoutsum: option --seed takes " + kSeedRange + ", not '5x'"},
        Rejected{{"--seed", "0x10"}, "snoutsum: option --seed takes " + kSeedRange + ", not '0x10'"},
        Rejected{{"--seed", "4294967296"}, "snoutsum: option --seed takes " + kSeedRange + ", not '4294967296'"},
        Rejected{{"--seed", "99999999999999999999999"},
                 "snoutsum: option --seed takes " + kSeedRange + ", not '99999999999999999999999'"},
        // The value is the next argument, whatever it looks like.
        Rejected{{"--seed", "--scale", "2"}, "snoutsum: option --seed takes " + kSeedRange + ", not '--scale'"},
        Rejected{{"--scale", "0"}, "snoutsum: option --scale takes " + kScaleRange + ", not '0'"},
        Rejected{{"--scale=9"}, "snoutsum: option --scale takes " + kScaleRange + ", not '9'"},
        Rejected{{"--scale", "2.5"}, "snoutsum: option --scale takes " + kScaleRange + ", not '2.5'"},
        Rejected{{"--scale=-1"}, "snoutsum: option --scale takes " + kScaleRange + ", not '-1'"}));

INSTANTIATE_TEST_SUITE_P(
    Combinations, RejectedCommandLine,
    ::testing::Values(
        Rejected{{"--seed", "1", "--seed", "2"}, "snoutsum: option '--seed': --seed may be given only once"},
        Rejected{{"--scale=2", "--scale=2"}, "snoutsum: option '--scale=2': --scale may be given only once"},
        Rejected{{"--help", "--version"},
                 "snoutsum: '--help' must be the only argument, but '--version' came with it"},
        Rejected{{"-h", "-h"}, "snoutsum: '-h' must be the only argument, but '-h' came with it"},
        Rejected{{"--seed", "1", "--help"},
                 "snoutsum: '--help' must be the only argument, but '--seed' came with it"},
        Rejected{{"-v", "--scale", "2"}, "snoutsum: '-v' must be the only argument, but '--scale' came with it"},
        Rejected{{"--version", "foo"}, "snoutsum: '--version' must be the only argument, but 'foo' came with it"},
        Rejected{{"--help=yes"}, "snoutsum: option '--help=yes': --help takes no value"},
        Rejected{{"--version="}, "snoutsum: option '--version=': --version takes no value"}));

INSTANTIATE_TEST_SUITE_P(
    Shown, RejectedCommandLine,
    ::testing::Values(
        Rejected{
            {"\x1b[31mred"},
            "snoutsum: unexpected argument '\\x1b[31mred': snoutsum takes options only (see snoutsum --help)"},
        Rejected{{"--seed", "1\n2"}, "snoutsum: option --seed takes " + kSeedRange + ", not '1\\x0a2'"},
        Rejected{{"--" + std::string(60, 'x')},
                 "snoutsum: unknown option '--" + std::string(38, 'x') + "...' (see snoutsum --help)"}));

struct Quoting {
    const char* name;
    std::string argument;
    std::string shown;
};

std::ostream& operator<<(std::ostream& os, const Quoting& c) { return os << c.name; }

class QuotedArgument : public ::testing::TestWithParam<Quoting> {};

TEST_P(QuotedArgument, EscapesControlsAndCutsLongOnes)
{
    EXPECT_EQ(quotedArgument(GetParam().argument), GetParam().shown);
}

const std::string kE = "\xc3\xa9"; // é, two bytes, one character

std::string times(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, QuotedArgument,
    ::testing::Values(Quoting{"PlainStaysAsItIs", "--seed=12", "--seed=12"},
                      Quoting{"EscapeAndTabAndNewline", "a\x1b\t\nb", "a\\x1b\\x09\\x0ab"},
                      Quoting{"Delete", "a\x7f", "a\\x7f"},
                      Quoting{"C1ControlInUtf8",
                              "a\xc2\x9b"
                              "2J",
                              "a\\u009b2J"},
                      Quoting{"BytesThatAreNotUtf8", "a\xff\xc3(", "a\\xff\\xc3("},
                      Quoting{"OverlongEncoding", "\xc0\xaf", "\\xc0\\xaf"},
                      Quoting{"Utf8LettersStay", "gr" + kE + "ce", "gr" + kE + "ce"},
                      Quoting{"FortyCharactersFit", std::string(40, 'a'), std::string(40, 'a')},
                      Quoting{"FortyOneAreCut", std::string(41, 'a'), std::string(40, 'a') + "..."},
                      Quoting{"CutCountsCharactersNotBytes", times(kE, 50), times(kE, 40) + "..."},
                      Quoting{"CutNeverSplitsAnEscape",
                              std::string(38, 'a') + "\x01"
                                                     "b",
                              std::string(38, 'a') + "..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteAll, ReportsTextThatCouldNotBeWritten)
{
    // A name of this process's own: two runs of these tests at once (two
    // build trees, or two checkouts on one machine, or two programs in one
    // Wine prefix) share the temporary directory, and one would truncate or
    // remove the other's file between its write and its read.
#ifdef _WIN32
    const int pid = _getpid();
#else
    const int pid = getpid();
#endif
    const std::string path = ::testing::TempDir() + "snoutsum_write_all_" + std::to_string(pid) + ".txt";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(writeAll(file, "a line of help\n"));
    std::fclose(file);
    file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char back[32] = {};
    EXPECT_EQ(std::fread(back, 1, sizeof back - 1, file), 15u);
    EXPECT_STREQ(back, "a line of help\n");

    // The same file open for reading takes nothing, as a closed stdout or a
    // full disk takes nothing.
    EXPECT_FALSE(writeAll(file, "a line of help\n"));
    std::fclose(file);
    std::remove(path.c_str());
}

} // namespace
