// Snoutsum on Windows: start-up. Reads the command line, creates the window,
// binds its events to the game and runs the message loop until the window
// is closed.

#include <windows.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/win32/console_text.h"
#ifdef SNOUTSUM_TICK_TRACE
#include "bench/tick_trace/tick_trace.h" // make bench's builds only
#endif
#include "host/win32/form1.h"
#include "host/win32/wide_text.h"
#include "host/win32/win32_host.h"
#include "rules/game.h"
#include "screen/caption.h"

namespace {

// The arguments after the program's name, as UTF-8. From the wide command
// line as the C runtime has already split it for the wide entry point, so
// that a non-ASCII argument arrives whole whatever the code page; splitting
// it again through shell32 would load that dll and the two it needs, close
// to a megabyte, for this one call.
std::vector<std::string> arguments()
{
    std::vector<std::string> result;
    for (int i = 1; __wargv && i < __argc; ++i)
        result.push_back(snoutsum::toUtf8(__wargv[i]));
    return result;
}

// --help and --version: status 1 when the text did not get out.
int answer(const std::string& text)
{
    if (snoutsum::showConsoleText(text, snoutsum::TextKind::Answer))
        return 0;
    snoutsum::showConsoleText("snoutsum: cannot write to standard output\n", snoutsum::TextKind::Error);
    return 1;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const std::vector<std::string> texts = arguments();
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    const snoutsum::ParsedCommandLine parsed = snoutsum::parseCommandLine(views);
    if (!parsed.options) {
        snoutsum::showConsoleText(parsed.error + "\n", snoutsum::TextKind::Error);
        return 2;
    }
    const snoutsum::Options& options = *parsed.options;
    if (options.action == snoutsum::Options::Action::Help)
        return answer(snoutsum::helpText());
    if (options.action == snoutsum::Options::Action::Version)
        return answer(snoutsum::versionLine() + "\n");

    snoutsum::Form1 window(instance, options.scale);
    if (!window.handle()) {
        MessageBoxW(nullptr, L"Snoutsum cannot create its window.", L"Snoutsum", MB_OK | MB_ICONERROR);
        return 1;
    }
    snoutsum::Win32Host host(window,
                             options.seed ? snoutsum::ClockRandom(*options.seed) : snoutsum::ClockRandom());
    snoutsum::Game game(host);
#ifdef SNOUTSUM_TICK_TRACE
    host.bind(snoutsum::traced(game));
#else
    host.bind(game);
#endif

    game.Form_Load(); // deals and draws the title before anything shows
    window.centreOnScreen();
    window.show();
    return host.run();
}
