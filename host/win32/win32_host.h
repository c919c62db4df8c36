#pragma once
// The host services on Win32: the window's controls, the two timers kept on
// a 16 ms grid of the performance counter, the key gate, MessageBoxW and the
// clock-seeded random source.

#include <windows.h>

#include <array>
#include <optional>

#include "host/clock_random.h"
#include "host/event_gate.h"
#include "host/host_services.h"
#include "host/tick_grid.h"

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
    using Duration = TickGrid::Duration;

    // The performance counter, in nanoseconds.
    Duration now() const;
    // Hands the game every tick that fell due, each through the gate.
    void deliverDueTicks();
    // How long the loop may wait for messages before the next tick is due.
    DWORD millisecondsToNextTick() const;
    void updateWakeTimer();
    TickGrid& grid(TimerId id) { return grids_[id == TimerId::Timer1 ? 0 : 1]; }

    Form1& window_;
    EventGate gate_;
    std::array<TickGrid, 2> grids_; // Timer1, Timer2
    // While a tick is being handled, the time it fell due: a timer started by
    // its handler counts on from there, so the grid carries across timers.
    std::optional<Duration> tickDue_;
    LARGE_INTEGER frequency_{};
    ClockRandom random_;
};

} // namespace snoutsum
