// Snoutsum on Windows: start-up. Reads the command line, creates the window,
// puts the game on its host and runs the message loop until the window is
// closed.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "app/win32/console_text.h"
#include "host/win32/form1.h"
#include "host/win32/wide_text.h"
#include "host/win32/win32_host.h"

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
        result.push_back(snoutsum::win32::toUtf8(__wargv[i]));
    return result;
}

// Help, version and errors go to the console the player started the game
// from, or to a message box when there is none.
class ConsoleOutput : public snoutsum::StartUpOutput {
public:
    bool answer(const std::string& text) override
    {
        return snoutsum::showConsoleText(text, snoutsum::TextKind::Answer);
    }
    void complain(const std::string& line) override
    {
        snoutsum::showConsoleText(line + "\n", snoutsum::TextKind::Error);
    }
};

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const std::vector<std::string> texts = arguments();
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    ConsoleOutput output;
    const snoutsum::StartUp startUp = snoutsum::readCommandLine(views, output);
    if (!startUp.play)
        return startUp.exitStatus;

    snoutsum::win32::Form1 window(instance, startUp.play->scale);
    if (!window.handle()) {
        MessageBoxW(nullptr, L"Snoutsum cannot create its window.", L"Snoutsum", MB_OK | MB_ICONERROR);
        return 1;
    }
    snoutsum::win32::Win32Host host(window, snoutsum::randomSource(*startUp.play));
    snoutsum::Session session(host);
    window.centreOnScreen();
    window.show();
    return host.run();
}
