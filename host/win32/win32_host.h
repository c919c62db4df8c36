#pragma once
// The host services on Win32: the window's controls, the message loop that
// waits for messages or the next tick's due time on a high-resolution
// waitable timer, MessageBoxW, and the translation of the shift state. The gate, the grid and the random source
// are every host's (HostBase).

#include <windows.h>

#include "host/host_base.h"

namespace snoutsum {

class Form1;

class Win32Host : public HostBase {
public:
    // Wires the window's keys and wake-ups to the shared delivery.
    explicit Win32Host(Form1& window, ClockRandom random = ClockRandom());
    ~Win32Host() override;

    // Runs the message loop until the window is closed; the exit code.
    int run();

    void setTileText(int index, const std::string& text) override;
    void setTileColour(int index, TileColour colour) override;
    void setScoreText(const std::string& text) override;
    void moveSprite(int left, int top) override;
    void setTitleVisible(bool visible) override;
    void drawTitle() override;

private:
    void scheduleWake(std::optional<Duration> due) override;
    MessageEnd openMessage(const std::string& prompt, const std::string& title) override;
    Form1& window_;
    std::optional<Duration> due_; // the next tick's due time, while a timer runs
    HANDLE timer_ = nullptr;      // signalled at due_
    bool armed_ = false;          // set and not yet seen to fire
    bool periodic_ = false;       // repeating every grid period from armedFor_
    Duration armedFor_{};         // the due time it is set for
    HMODULE winmm_ = nullptr;     // loaded only to raise the timer resolution
    bool raisedTimerResolution_ = false;
};

} // namespace snoutsum
