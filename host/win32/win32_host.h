#pragma once
// The host services on Win32: the message loop that waits for messages or
// the next tick's due time on a high-resolution waitable timer, MessageBoxW,
// and the translation of the shift state. The gate, the grid, the random
// source and the scene the window paints are every host's (HostBase).

#include <windows.h>

#include "host/host_base.h"

namespace snoutsum::win32 {

class Form1;

class Win32Host : public HostBase {
public:
    // Wires the window's keys and wake-ups to the shared delivery; what the
    // game shows goes into the window's scene.
    explicit Win32Host(Form1& window, ClockRandom random = ClockRandom());
    ~Win32Host() override;

    // Runs the message loop until the window is closed; the exit code.
    int run();

private:
    void scheduleWake(std::optional<Duration> due) override;
    MessageEnd openMessage(const std::string& prompt, const std::string& title) override;
    void sceneChanged() override;
    Form1& window_;
    std::optional<Duration> due_; // the next tick's due time, while a timer runs
    HANDLE timer_ = nullptr;      // signalled at due_
    bool armed_ = false;          // set and not yet seen to fire
    bool periodic_ = false;       // repeating every grid period from armedFor_
    Duration armedFor_{};         // the due time it is set for
    HMODULE winmm_ = nullptr;     // loaded only to raise the timer resolution
    bool raisedTimerResolution_ = false;
};

} // namespace snoutsum::win32
