// Snoutsum.exe's command line, as Windows hands it over: the answers and
// errors on the standard handles when there are some, in a message box when
// there are none, the exit statuses, and no game window for a bad command
// line. Runs on Windows (here, under Wine on its own X server).
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "app/command_line.h"
#include "host/win32/wide_text.h"
#include "screen/caption.h"
#include "tests/win32/exe_process.h"

namespace snoutsum::test {
namespace {

using namespace std::chrono_literals;

constexpr wchar_t kGameWindowClass[] = L"Snoutsum.Form1";
constexpr wchar_t kMessageBoxClass[] = L"#32770";
// Wine starts a process in about a second; the first in a new prefix slower.
constexpr auto kStartLimit = 30s;

// The error line the shared parser gives for these arguments.
std::string errorFor(std::vector<std::string_view> arguments) { return parseCommandLine(arguments).error + "\n"; }

bool hasGameWindow(const ExeProcess& p)
{
    for (const TopWindow& w : p.windows())
        if (w.className == kGameWindowClass)
            return true;
    return false;
}

struct Case {
    const char* what;
    std::vector<std::wstring> arguments;
    DWORD status;
    std::string out, err;
};

std::vector<Case> cases()
{
    return {
        {"--help", {L"--help"}, 0, helpText(), ""},
        {"-h", {L"-h"}, 0, helpText(), ""},
        {"--version", {L"--version"}, 0, versionLine() + "\n", ""},
        {"-v", {L"-v"}, 0, versionLine() + "\n", ""},
        {"a seed that is no number", {L"--seed", L"x"}, 2, "", errorFor({"--seed", "x"})},
        {"a scale out of range", {L"--scale", L"9"}, 2, "", errorFor({"--scale", "9"})},
        {"an unknown option", {L"--bogus"}, 2, "", errorFor({"--bogus"})},
        // Through the wide command line: the argument arrives whole, and the
        // error quotes it in UTF-8 whatever the code page.
        {"a non-ASCII argument",
         {L"--seed", L"1", L"\u00fcn\u00ef\u8c5a"},
         2,
         "",
         errorFor({"--seed", "1", "\xc3\xbcn\xc3\xaf\xe8\xb1\x9a"})},
    };
}

TEST(Win32CommandLine, AnswersAndErrorsGoToTheRedirectedHandles)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        ExeProcess p(c.arguments, ExeProcess::Handles::Pipes);
        ASSERT_TRUE(p.started());
        const auto status = p.wait(kStartLimit);
        ASSERT_TRUE(status) << "still running";
        EXPECT_EQ(*status, c.status);
        EXPECT_EQ(p.out(), c.out);
        EXPECT_EQ(p.err(), c.err);
    }
}

// Sharing a console, with the console's own handles: the text goes to the
// console, as wide text (WriteConsoleW), not to a file. (Started from
// Command Prompt with no handles at all, the program attaches to its
// parent's console instead; this Wine cannot attach a windowed program to
// a console made by AllocConsole, so that path waits for a real Windows.)
TEST(Win32CommandLine, OnAConsoleTheTextGoesToThatConsole)
{
    if (!freshConsole())
        GTEST_SKIP() << "no console can be made here";
    struct Release {
        ~Release() { FreeConsole(); }
    } release;
    const std::vector<Case> consoled = {
        {"--version", {L"--version"}, 0, versionLine() + "\n", ""},
        {"an unknown option", {L"--bogus"}, 2, "", errorFor({"--bogus"})},
    };
    for (const Case& c : consoled) {
        SCOPED_TRACE(c.what);
        ExeProcess p(c.arguments, ExeProcess::Handles::Console);
        ASSERT_TRUE(p.started());
        const auto status = p.wait(kStartLimit);
        ASSERT_TRUE(status) << "still running";
        EXPECT_EQ(*status, c.status);
        EXPECT_FALSE(hasGameWindow(p));
        std::string want = c.status == 0 ? c.out : c.err;
        want.pop_back();
        const std::vector<std::wstring> lines = consoleLines();
        ASSERT_FALSE(lines.empty());
        const bool found = std::find(lines.begin(), lines.end(), win32::toWide(want)) != lines.end();
        EXPECT_TRUE(found) << "not on the console: " << want;
    }
}

// Started from Explorer or a shortcut there is nowhere to write: a message
// box says it, and a bad command line still opens no game and exits 2.
TEST(Win32CommandLine, WithNoConsoleAMessageBoxSaysItAndNoGameOpens)
{
    const std::vector<Case> boxed = {
        {"an unknown option", {L"--bogus"}, 2, "", errorFor({"--bogus"})},
        {"--version", {L"--version"}, 0, versionLine() + "\n", ""},
    };
    for (const Case& c : boxed) {
        SCOPED_TRACE(c.what);
        ExeProcess p(c.arguments, ExeProcess::Handles::None);
        ASSERT_TRUE(p.started());
        const auto box = p.waitForWindow(kMessageBoxClass, kStartLimit);
        ASSERT_TRUE(box) << "no message box";
        std::string want = c.status == 0 ? c.out : c.err;
        want.pop_back(); // the box shows the line without its newline
        EXPECT_EQ(win32::toUtf8(messageBoxText(box->handle)), want);
        EXPECT_FALSE(hasGameWindow(p));
        PostMessageW(box->handle, WM_COMMAND, IDOK, 0);
        const auto status = p.wait(10s);
        ASSERT_TRUE(status) << "still running after OK";
        EXPECT_EQ(*status, c.status);
    }
}

// A good command line opens the game; closing it ends the program with 0.
TEST(Win32CommandLine, ASeedAndAScaleOpenTheGame)
{
    ExeProcess p({L"--seed", L"4242", L"--scale", L"1"}, ExeProcess::Handles::Pipes);
    ASSERT_TRUE(p.started());
    const auto window = p.waitForWindow(kGameWindowClass, kStartLimit);
    ASSERT_TRUE(window) << "no game window";
    PostMessageW(window->handle, WM_CLOSE, 0, 0);
    const auto status = p.wait(10s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0u);
    EXPECT_EQ(p.err(), "");
}

} // namespace
} // namespace snoutsum::test
