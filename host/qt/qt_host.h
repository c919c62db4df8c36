#pragma once
// The host services on Qt: the window that paints the scene, a wake-up at
// the next tick's exact due time (MonotonicWake), the modal MessageBox, and
// the translation of Qt's keys. The gate, the grid, the random source and
// the scene's upkeep are every host's (HostBase).

#include <cstdint>

#include "host/host_base.h"
#include "host/qt/monotonic_wake.h"

namespace snoutsum::qt {

class Form1;

// Virtual key code of a Qt key, as the game's handlers expect it. Letters
// and digits keep their ASCII codes whatever Shift or Caps Lock say.
std::int16_t virtualKeyCode(int qtKey);

class QtHost : public HostBase {
public:
    // Keeps its scene in the window's, and wires the window's keys and the
    // wake-up timer to the shared delivery.
    explicit QtHost(Form1& window, ClockRandom random = ClockRandom());

private:
    void scheduleWake(std::optional<Duration> due) override;
    MessageEnd openMessage(const std::string& prompt, const std::string& title) override;
    void sceneChanged() override;
    void scoreChanged() override;

    Form1& window_;
    // Wakes the loop when the next tick falls due; the grid sets the pace.
    MonotonicWake wake_;
};

} // namespace snoutsum::qt
