#include "app/win32/console_text.h"

#include <windows.h>

#include "host/win32/wide_text.h"

namespace snoutsum {

namespace {

bool isConsole(HANDLE h)
{
    DWORD mode = 0;
    return GetConsoleMode(h, &mode) != 0;
}

// A console takes UTF-16 whatever its code page; a file or a pipe gets the
// UTF-8 bytes, as on Linux.
bool writeTo(HANDLE h, const std::string& text)
{
    if (isConsole(h)) {
        const std::wstring wide = win32::toWide(text);
        DWORD written = 0;
        return WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
               written == wide.size();
    }
    DWORD written = 0;
    return WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
}

bool usable(HANDLE h) { return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN; }

} // namespace

bool showConsoleText(const std::string& text, TextKind kind)
{
    const DWORD which = kind == TextKind::Answer ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    // Redirected (Snoutsum.exe --help > help.txt, or a script's pipe): the
    // handle came with the program, whether or not there is a console.
    if (const HANDLE inherited = GetStdHandle(which); usable(inherited))
        return writeTo(inherited, text);
    // A windowed program gets no console of its own; borrow its parent's.
    // The shell does not wait for a windowed program, so the text lands
    // after its next prompt, as with any such program.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        const bool written = console != INVALID_HANDLE_VALUE && writeTo(console, text);
        if (console != INVALID_HANDLE_VALUE)
            CloseHandle(console);
        FreeConsole();
        if (written)
            return true;
    }
    // Nowhere to write: the player still learns what went wrong.
    std::wstring wide = win32::toWide(text);
    while (!wide.empty() && wide.back() == L'\n')
        wide.pop_back();
    const UINT icon = kind == TextKind::Answer ? MB_ICONINFORMATION : MB_ICONERROR;
    return MessageBoxW(nullptr, wide.c_str(), L"Snoutsum", MB_OK | icon) != 0;
}

} // namespace snoutsum
