#pragma once
// The host services on Qt: the window's controls, a wake-up at the next
// tick's exact due time (MonotonicWake), the modal MessageBox, and the
// translation of Qt's keys. The gate, the grid and the random source are
// every host's (HostBase).

#include <cstdint>

#include "host/host_base.h"
#include "host/qt/monotonic_wake.h"

namespace snoutsum {

class Form1;

// Virtual key code of a Qt key, as the game's handlers expect it. Letters
// and digits keep their ASCII codes whatever Shift or Caps Lock say.
std::int16_t virtualKeyCode(int qtKey);

class QtHost : public HostBase {
public:
    // Wires the window's keys and the wake-up timer to the shared delivery.
    explicit QtHost(Form1& window, ClockRandom random = ClockRandom());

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
    // Wakes the loop when the next tick falls due; the grid sets the pace.
    MonotonicWake wake_;
};

} // namespace snoutsum
