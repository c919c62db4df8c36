#pragma once
// Snoutsum.exe started as Windows starts a program, from a test running on
// Windows (here, under Wine): with its standard handles redirected to pipes,
// sharing a console whose handles it gets, or with no handles and no
// console at all, as Explorer starts it. Its top-level
// windows found by process, its message box read and dismissed.

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace snoutsum::test {

// The program under test, configured by the build.
std::wstring exePath();

struct TopWindow {
    HWND handle;
    std::wstring className;
    std::wstring text;
};

class ExeProcess {
public:
    enum class Handles { Pipes, Console, None };
    ExeProcess(const std::vector<std::wstring>& arguments, Handles handles);
    ~ExeProcess();
    ExeProcess(const ExeProcess&) = delete;
    ExeProcess& operator=(const ExeProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    // The exit status, or nothing if it is still running after `limit`.
    std::optional<DWORD> wait(std::chrono::milliseconds limit);
    // What it wrote, once it has ended (Handles::Pipes only).
    std::string out();
    std::string err();

    // Its visible top-level windows now.
    std::vector<TopWindow> windows() const;
    // The first visible top-level window of that class, waiting up to `limit`.
    std::optional<TopWindow> waitForWindow(const std::wstring& className, std::chrono::milliseconds limit) const;

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
    HANDLE outRead_ = nullptr;
    HANDLE errRead_ = nullptr;
};

// A message box's text: its static control's.
std::wstring messageBoxText(HWND box);

// A console of this process's own, empty, for Handles::Console; false if
// none could be made.
bool freshConsole();
// What the console shows, its lines with the spaces at their ends cut.
std::vector<std::wstring> consoleLines();

} // namespace snoutsum::test
