#pragma once
// What every host does alike, written once: the event gate between the
// toolkit's raw events and the game, the ticker that keeps both timers on
// the 16 ms grid, the modal message's hold on events, the random source, and
// what the window shows (the scene). A host derives from this and adds only
// what its toolkit does: a window that paints the scene, a wake-up at a
// given time, its message box and the translation of its keys to virtual
// key codes.

#include <cstdint>
#include <optional>
#include <string>

#include "host/clock_random.h"
#include "host/event_gate.h"
#include "host/host_services.h"
#include "host/ticker.h"
#include "screen/scene.h"

namespace snoutsum {

class HostBase : public HostServices {
public:
    using Duration = Ticker::Duration;

    // The scene is what the host's window paints, and lives as long as it;
    // the random source deals every game: clock-seeded unless start-up
    // hands in a seeded one.
    explicit HostBase(Scene& scene, ClockRandom random = ClockRandom()) : scene_(scene), random_(random) {}

    // Wires the raw events, through the event gate, to the handlers of
    // whatever game start-up hands in. Nothing reaches a game before this.
    void bind(EventSink& sink) { gate_.bind(sink); }

    // The toolkit's edge: a key press, auto-repeats included, as a virtual
    // key code and a shift mask (shiftMask()). Says whether the game got it.
    bool keyPressed(std::int16_t code, int shift) { return gate_.deliverKey(code, shift); }
    // The toolkit's wake-up: offers the game every tick due by now, then asks
    // for the next wake-up. How many ticks the game got.
    int wake();

    void setKeyGate(bool open) override { gate_.setKeyGate(open); }
    void setTimerInterval(TimerId timer, int milliseconds) override;
    void showMessage(const std::string& prompt, const std::string& title) override;
    void seedRandom() override { random_.seed(); }
    float nextRandom() override { return random_.next(); }

    // What the window shows: each change goes into the scene, and the host
    // hears that it has something new to paint.
    void setTileText(int index, const std::string& text) override;
    void setTileColour(int index, TileColour colour) override;
    void setScoreText(const std::string& text) override;
    void moveSprite(int left, int top) override;
    void setTitleVisible(bool visible) override;
    void drawTitle() override;

    const Scene& scene() const { return scene_; }

protected:
    // How a host's message box ends.
    enum class MessageEnd {
        // It ran its own loop and returned once dismissed (Qt's exec(),
        // MessageBoxW).
        Dismissed,
        // It is still open: the host calls messageDismissed() when it goes.
        Later,
    };

    // Arrange for wake() to be called once the monotonic clock (now()) reads
    // `due`, or never while there is none. A wake-up late loses nothing, as
    // every tick due by then is delivered; one early only costs a look.
    virtual void scheduleWake(std::optional<Duration> due) = 0;
    // Shows the modal message with its OK button. Every event is held back
    // from the moment it shows until it is dismissed.
    virtual MessageEnd openMessage(const std::string& prompt, const std::string& title) = 0;
    // The scene changed: the window shows it when its toolkit next paints.
    // Several changes in one handler may come before that paint.
    virtual void sceneChanged() = 0;
    // Of those, the score's text changed: a host with a screen reader to
    // tell says so here. (The rules write the score on every climb tick,
    // mostly as it was; those writes come to neither.)
    virtual void scoreChanged() {}
    // The clock the grid is kept on; a test host may set its own.
    virtual Duration now() const { return Ticker::clock(); }

    // For a message that ended Later: events reach the game again.
    void messageDismissed() { gate_.setMessageOpen(false); }

    const EventGate& gate() const { return gate_; }
    const Ticker& ticker() const { return ticker_; }

private:
    Scene& scene_;
    EventGate gate_;
    Ticker ticker_{gate_};
    ClockRandom random_;
};

} // namespace snoutsum
