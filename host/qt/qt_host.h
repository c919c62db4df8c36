#pragma once
// The host services on Qt: the window's controls, the two timers on a 16 ms
// grid of the monotonic clock, the key gate, the modal message and the random
// source.

#include <QTimer>
#include <cstdint>

#include "host/clock_random.h"
#include "host/event_gate.h"
#include "host/host_services.h"
#include "host/ticker.h"

class QKeyEvent;

namespace snoutsum {

class EventSink;
class Form1;

// Virtual key code of a Qt key, as the game's handlers expect it. Letters
// and digits keep their ASCII codes whatever Shift or Caps Lock say.
std::int16_t virtualKeyCode(int qtKey);

class QtHost : public HostServices {
public:
    // The random source deals every game: clock-seeded unless start-up hands
    // in a seeded one.
    explicit QtHost(Form1& window, ClockRandom random = ClockRandom());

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
    bool timerRunning(TimerId id) const { return ticker_.running(id); }

private:
    void onKey(const QKeyEvent& event);
    // Delivers what fell due and sets the wake-up for the next tick.
    void onWake();
    void scheduleWake();

    Form1& window_;
    EventGate gate_;
    Ticker ticker_{gate_};
    // Wakes the loop when the next tick falls due; the grid sets the pace.
    QTimer wake_;
    ClockRandom random_;
};

} // namespace snoutsum
