// The game started from a shell, with no display: what a wrong command line,
// --help and --version, and each start-up that cannot open a window answer.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <QLibraryInfo>

#include "screen/caption.h"
#include "tests/cli/game_process.h"

using namespace cli;

namespace {

const std::string kNoDisplayLine =
    "snoutsum: cannot open a display: set DISPLAY to an X server or WAYLAND_DISPLAY to a Wayland compositor\n";

// Each case's test is called by its name.
const auto byName = [](const auto& info) { return std::string(info.param.name); };

struct BadCommandLine {
    const char* name;
    std::vector<std::string> args;
    std::string named; // how the line must name the argument at fault
};

std::ostream& operator<<(std::ostream& os, const BadCommandLine& c) { return os << c.name; }

class WrongCommandLine : public ::testing::TestWithParam<BadCommandLine> {};

// Status 2 and one line, and the window never tried: with no display, a
// game that went on to start would end with status 1 instead.
TEST_P(WrongCommandLine, ExitsTwoWithOneLineNamingTheArgument)
{
    const BadCommandLine& c = GetParam();
    const auto r = runGame(c.args, withoutDisplay());
    EXPECT_EQ(r.exitStatus, 2) << describe(r) << "; stderr: " << r.err;
    EXPECT_TRUE(isOneLine(r.err)) << "stderr: " << r.err;
    EXPECT_EQ(r.err.rfind("snoutsum: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << "stderr: " << r.err;
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WrongCommandLine,
    ::testing::Values(BadCommandLine{"UnknownOption", {"--bogus"}, "'--bogus'"},
                      BadCommandLine{"QtsOwnOptionIsNotForQt", {"-platform", "offscreen"}, "'-platform'"},
                      BadCommandLine{"StrayArgument", {"board.txt"}, "'board.txt'"},
                      BadCommandLine{"SeedWithoutValue", {"--seed"}, "'--seed'"},
                      BadCommandLine{"SeedNotANumber", {"--seed", "abc"}, "'abc'"},
                      BadCommandLine{"SeedNegative", {"--seed=-3"}, "'-3'"},
                      BadCommandLine{"SeedTooLarge", {"--seed", "4294967296"}, "'4294967296'"},
                      BadCommandLine{"ScaleOutOfRange", {"--scale", "9"}, "'9'"},
                      BadCommandLine{"ScaleNotANumber", {"--scale=two"}, "'two'"},
                      BadCommandLine{"ScaleWithoutValue", {"--seed", "1", "--scale"}, "'--scale'"},
                      BadCommandLine{"OptionTwice", {"--scale", "2", "--scale=3"}, "'--scale=3'"},
                      BadCommandLine{"HelpWithMore", {"--help", "--seed", "1"}, "'--help'"},
                      BadCommandLine{"VersionAfterMore", {"--scale", "2", "-v"}, "'-v'"},
                      BadCommandLine{"ControlCharactersEscaped", {"\x1b]0;title\x07"}, "'\\x1b]0;title\\x07'"},
                      BadCommandLine{
                          "LongArgumentShortened", {std::string(300, 'y')}, "'" + std::string(40, 'y') + "...'"}),
    byName);

struct Answer {
    const char* name;
    std::string arg;
    bool version;
};

std::ostream& operator<<(std::ostream& os, const Answer& c) { return os << c.name; }

class HelpAndVersion : public ::testing::TestWithParam<Answer> {};

TEST_P(HelpAndVersion, AnswerWithoutAWindow)
{
    const auto r = runGame({GetParam().arg}, withoutDisplay());
    EXPECT_EQ(r.exitStatus, 0) << describe(r) << "; stderr: " << r.err;
    EXPECT_EQ(r.err, "");
    if (GetParam().version) {
        EXPECT_EQ(r.out, snoutsum::versionLine() + "\n");
    } else {
        EXPECT_EQ(r.out.rfind("usage: snoutsum", 0), 0u) << r.out;
        for (const char* option : {"--seed N", "--scale N", "-h, --help", "-v, --version"})
            EXPECT_NE(r.out.find(option), std::string::npos) << option << " missing from:\n" << r.out;
    }
}

// Where the answer cannot go: a full disk, and a standard output closed by
// the shell. The game must not claim success.
TEST_P(HelpAndVersion, FailWhenTheAnswerCannotBeWritten)
{
    for (const char* redirect : {">/dev/full", ">&-"}) {
        if (std::string(redirect) == ">/dev/full" && !std::filesystem::exists("/dev/full"))
            continue;
        SCOPED_TRACE(redirect);
        const auto r =
            rw::runCommand({"sh", "-c", std::string("exec \"$0\" \"$1\" ") + redirect, kGame, GetParam().arg},
                           withoutDisplay(), kRunLimit);
        EXPECT_EQ(r.exitStatus, 1) << describe(r);
        EXPECT_EQ(r.err, "snoutsum: cannot write to standard output\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Options, HelpAndVersion,
                         ::testing::Values(Answer{"Help", "--help", false}, Answer{"ShortHelp", "-h", false},
                                           Answer{"Version", "--version", true},
                                           Answer{"ShortVersion", "-v", true}),
                         byName);

// Whether Qt has the platform plugin of this file name installed.
bool platformInstalled(const std::string& file)
{
    return std::filesystem::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms/" +
                                   file);
}

// A display number that no X server on this machine listens on.
std::string unusedDisplay()
{
    for (int n = 4242;; ++n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            return ":" + std::to_string(n);
}

struct NoWindow {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    // The whole line when it is known exactly, else words it must hold.
    std::string line;
    std::vector<std::string> holds;
};

std::ostream& operator<<(std::ostream& os, const NoWindow& c) { return os << c.name; }

class StartWithoutAWindow : public ::testing::TestWithParam<NoWindow> {};

// One line and status 1: never Qt's page of advice, never an abort (which
// shows here as death by a signal, the core dump a shell reports as 134).
TEST_P(StartWithoutAWindow, ExitsOneWithOneAccurateLine)
{
    const NoWindow& c = GetParam();
    if (std::string(c.name) == "FramebufferMissing" && std::filesystem::exists("/dev/fb0"))
        GTEST_SKIP() << "this machine has a framebuffer, so linuxfb finds a screen";
    if (std::string(c.name) == "VulkanSurfacesOnly" && !platformInstalled("libqvkkhrdisplay.so"))
        GTEST_SKIP() << "Qt's vkkhrdisplay plugin is not installed";
    rw::Environment env = withoutDisplay();
    for (const auto& [name, value] : c.env)
        env.set(name, value == "<unused display>" ? unusedDisplay() : value);

    const auto r = runGame({}, env);
    EXPECT_EQ(r.exitStatus, 1) << describe(r) << "; stderr: " << r.err;
    EXPECT_TRUE(isOneLine(r.err)) << "stderr: " << r.err;
    if (!c.line.empty()) {
        EXPECT_EQ(r.err, c.line);
    }
    for (const std::string& words : c.holds)
        EXPECT_NE(r.err.find(words), std::string::npos) << "'" << words << "' missing from: " << r.err;
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, StartWithoutAWindow,
    ::testing::Values(
        // Nothing named: answered before Qt is asked.
        NoWindow{"NoDisplayNamed", {}, kNoDisplayLine, {}},
        // The same through Qt: the X plugin asked for, with nowhere to connect.
        NoWindow{"XPluginWithoutDisplay", {{"QT_QPA_PLATFORM", "xcb"}}, kNoDisplayLine, {}},
        NoWindow{"DisplayNobodyServes",
                 {{"DISPLAY", "<unused display>"}},
                 {},
                 {"snoutsum: cannot connect to the X display \":", "named by DISPLAY"}},
        NoWindow{
            "PluginNotInstalled",
            {{"QT_QPA_PLATFORM", "bogus"}},
            {},
            {"snoutsum: cannot load the Qt platform plugin \"bogus\": it is not installed (installed: ", "xcb"}},
        NoWindow{"FramebufferMissing",
                 {{"QT_QPA_PLATFORM", "linuxfb"}},
                 "snoutsum: the Qt platform plugin \"linuxfb\" found no screen to show the window on\n",
                 {}},
        // It would make the window all the same, and nothing would ever show it.
        NoWindow{"VulkanSurfacesOnly",
                 {{"QT_QPA_PLATFORM", "vkkhrdisplay"}},
                 "snoutsum: the Qt platform plugin \"vkkhrdisplay\" shows Vulkan surfaces only, not the game's "
                 "window\n",
                 {}}),
    byName);

} // namespace
