#pragma once
// The host services on Win32: the window's controls, the two timers kept on
// a 16 ms grid of the monotonic clock (the performance counter), the key
// gate, MessageBoxW and the clock-seeded random source.

#include <windows.h>

#include "host/clock_random.h"
#include "host/event_gate.h"
#include "host/host_services.h"
#include "host/ticker.h"

namespace snoutsum {

class EventSink;
class Form1;

class Win32Host : public HostServices {
public:
    explicit Win32Host(Form1& window);
    ~Win32Host() override;

    // Wires the window's keys and the timers' ticks, through the event gate,
    // to the handlers of whatever game start-up hands in.
    void bind(EventSink& sink);
    // Runs the message loop until the window is closed; the exit code.
    int run();

    void setKeyGate(bool open) override;
    void setTimerInterval(TimerId timer, int milliseconds) override;
    void setTileText(int index, const std::string& text) override;
    void setTileColour(int index, TileColour colour) override;
    void setScoreText(const std::string& text) override;
    void moveSprite(int left, int top) override;
    void setTitleVisible(bool visible) override;
    void drawTitle() override;
    void showMessage(const std::string& prompt, const std::string& title) override;
    void seedRandom() override;
    float nextRandom() override;

private:
    // How long the loop may wait for messages before the next tick is due.
    DWORD millisecondsToNextTick() const;
    void updateWakeTimer();

    Form1& window_;
    EventGate gate_;
    Ticker ticker_{gate_};
    ClockRandom random_;
};

} // namespace snoutsum
