#include "tests/win32/exe_process.h"

#include <thread>

namespace snoutsum::test {

namespace {

// Quoted as CommandLineToArgvW splits it back (no argument here ends in a
// backslash or holds a quote).
std::wstring commandLine(const std::vector<std::wstring>& arguments)
{
    std::wstring line = L"\"" + exePath() + L"\"";
    for (const std::wstring& a : arguments)
        line += L" \"" + a + L"\"";
    return line;
}

std::string readAll(HANDLE h)
{
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (h && ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

std::wstring windowText(HWND w)
{
    wchar_t text[512] = {};
    GetWindowTextW(w, text, 512);
    return text;
}

std::wstring classOf(HWND w)
{
    wchar_t name[256] = {};
    GetClassNameW(w, name, 256);
    return name;
}

} // namespace

std::wstring exePath() { return SNOUTSUM_EXE_WINDOWS_PATH; }

ExeProcess::ExeProcess(const std::vector<std::wstring>& arguments, Handles handles)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE outWrite = nullptr;
    HANDLE errWrite = nullptr;
    DWORD flags = 0;
    if (handles == Handles::Pipes) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        CreatePipe(&outRead_, &outWrite, &inherit, 1 << 16);
        CreatePipe(&errRead_, &errWrite, &inherit, 1 << 16);
        SetHandleInformation(outRead_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(errRead_, HANDLE_FLAG_INHERIT, 0);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = outWrite;
        startup.hStdError = errWrite;
    } else if (handles == Handles::None) {
        // As from Explorer: no console, no standard handles at all.
        startup.dwFlags = STARTF_USESTDHANDLES;
        flags = DETACHED_PROCESS;
    }
    // Handles::Console: the program shares this process's console, and its
    // standard handles are the console's.
    std::wstring line = commandLine(arguments);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, handles == Handles::Pipes, flags, nullptr, nullptr,
                       &startup, &info)) {
        process_ = info.hProcess;
        id_ = info.dwProcessId;
        CloseHandle(info.hThread);
    }
    // Only the child keeps the writing ends, so reading ends when it does.
    if (outWrite)
        CloseHandle(outWrite);
    if (errWrite)
        CloseHandle(errWrite);
}

ExeProcess::~ExeProcess()
{
    if (process_) {
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_, 99);
            WaitForSingleObject(process_, 5000);
        }
        CloseHandle(process_);
    }
    for (HANDLE h : {outRead_, errRead_})
        if (h)
            CloseHandle(h);
}

std::optional<DWORD> ExeProcess::wait(std::chrono::milliseconds limit)
{
    if (!process_ || WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD status = 0;
    GetExitCodeProcess(process_, &status);
    return status;
}

std::string ExeProcess::out() { return readAll(outRead_); }
std::string ExeProcess::err() { return readAll(errRead_); }

std::vector<TopWindow> ExeProcess::windows() const
{
    struct Search {
        DWORD id;
        std::vector<TopWindow> found;
    } search{id_, {}};
    EnumWindows(
        [](HWND w, LPARAM l) -> BOOL {
            auto* s = reinterpret_cast<Search*>(l);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == s->id && IsWindowVisible(w))
                s->found.push_back({w, classOf(w), windowText(w)});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::optional<TopWindow> ExeProcess::waitForWindow(const std::wstring& className,
                                                   std::chrono::milliseconds limit) const
{
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        for (const TopWindow& w : windows())
            if (w.className == className)
                return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

bool freshConsole()
{
    FreeConsole();
    return AllocConsole() != 0;
}

std::vector<std::wstring> consoleLines()
{
    std::vector<std::wstring> lines;
    const HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return lines;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(out, &info)) {
        const SHORT width = info.dwSize.X;
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            std::wstring line(static_cast<std::size_t>(width), L' ');
            DWORD read = 0;
            ReadConsoleOutputCharacterW(out, line.data(), static_cast<DWORD>(width), COORD{0, y}, &read);
            line.resize(read);
            line.erase(line.find_last_not_of(L' ') + 1);
            lines.push_back(line);
        }
    }
    CloseHandle(out);
    return lines;
}

std::wstring messageBoxText(HWND box)
{
    std::wstring found;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM l) -> BOOL {
            auto* text = reinterpret_cast<std::wstring*>(l);
            if (classOf(child) == L"Static" && !windowText(child).empty()) {
                *text = windowText(child);
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace snoutsum::test
