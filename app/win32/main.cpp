// Snoutsum on Windows: start-up. Creates the window, binds its events to the
// game and runs the message loop until the window is closed.

#include <windows.h>

#include "host/win32/form1.h"
#include "host/win32/win32_host.h"
#include "rules/game.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    snoutsum::Form1 window(instance);
    if (!window.handle()) {
        MessageBoxW(nullptr, L"Snoutsum cannot create its window.", L"Snoutsum", MB_OK | MB_ICONERROR);
        return 1;
    }
    snoutsum::Win32Host host(window);
    snoutsum::Game game(host);
    host.bind(game);

    game.Form_Load(); // deals and draws the title before anything shows
    window.centreOnScreen();
    window.show();
    return host.run();
}
