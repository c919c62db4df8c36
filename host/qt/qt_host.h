#pragma once
// The host services on Qt: the window's controls, two timers, the key gate,
// the modal message and the clock-seeded random source.

#include <QTimer>
#include <array>
#include <cstdint>

#include "host/clock_random.h"
#include "host/event_gate.h"
#include "host/host_services.h"

class QKeyEvent;

namespace snoutsum {

class EventSink;
class Form1;

// Virtual key code of a Qt key, as the game's handlers expect it. Letters
// and digits keep their ASCII codes whatever Shift or Caps Lock say.
std::int16_t virtualKeyCode(int qtKey);

class QtHost : public HostServices {
public:
    explicit QtHost(Form1& window);

    // Wires the window's keys and the timers' ticks, through the event gate,
    // to the handlers of whatever game start-up hands in.
    void bind(EventSink& sink);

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

    bool keyGateOpen() const { return gate_.keyGateOpen(); }
    bool timerRunning(TimerId id) const { return timer(id).isActive(); }

private:
    void onKey(const QKeyEvent& event);
    QTimer& timer(TimerId id) { return timers_[static_cast<std::size_t>(id)]; }
    const QTimer& timer(TimerId id) const { return timers_[static_cast<std::size_t>(id)]; }

    Form1& window_;
    EventGate gate_;
    std::array<QTimer, 2> timers_; // Timer1, Timer2
    ClockRandom random_;
};

} // namespace snoutsum
