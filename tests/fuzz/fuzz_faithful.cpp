// libFuzzer target: the game as a real host runs it. Every key and tick goes
// through the shared event gate, so the rules only ever see what the gate lets
// through; the checks run after every event and stop the run at the first
// broken rule.
//
// The first byte picks how the game-over message behaves: even, it blocks
// (Qt, Win32), and the events that come while it is open are offered to the
// gate from inside showMessage, as a nested event loop would, until an 'm'
// dismisses it; odd, it returns at once (a browser's dialog) and the gate
// holds everything back until the 'm'. Either way the rules go on exactly as
// they would on that host.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/fuzz/event_script.h"
#include "tests/fuzz/lean_host.h"

using namespace snoutsum;
using namespace snoutsum::test;

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "broken rule: %s\n", what.c_str());
    std::abort();
}

// Stands between the gate and the game and checks what the gate hands over:
// only what a host may deliver, and no free point waiting for the first key
// of the climb.
class Watch final : public EventSink {
public:
    Watch(Game& game, LeanHost& host) : game_(game), host_(host) {}

    void Form_Load() override { game_.Form_Load(); }
    void Form_KeyDown(std::int16_t& code, int shift) override
    {
        if (!host_.gate().keyGateOpen() || host_.gate().messageOpen())
            fail("a key got through a shut gate or an open message");
        if (host_.timer1()) {
            if (const int r = completeRow(game_))
                fail("a key reached the climb with row " + std::to_string(r) + " at 10");
        }
        game_.Form_KeyDown(code, shift);
    }
    void Timer1_Timer() override
    {
        tickAllowed(TimerId::Timer1);
        game_.Timer1_Timer();
    }
    void Timer2_Timer() override
    {
        tickAllowed(TimerId::Timer2);
        game_.Timer2_Timer();
    }

private:
    void tickAllowed(TimerId t)
    {
        if (!host_.running(t) || host_.gate().messageOpen())
            fail("a tick of a stopped timer, or one while the message is open");
    }
    Game& game_;
    LeanHost& host_;
};

// One run of the program: window, game and what binds them.
struct Program {
    LeanHost host;
    Game game{host};
    Watch watch{game, host};
    Program() { host.bind(watch); }
};

class Run {
public:
    Run(const std::uint8_t* data, std::size_t size) : script_(data, size)
    {
        atOnce_ = size > 0 && (data[0] & 1) != 0;
        if (size > 0)
            script_.next(); // the mode byte
        start();
    }

    void play()
    {
        for (Event e = script_.next(); e.kind != Event::End; e = script_.next())
            handle(e, false);
    }

private:
    void start()
    {
        program_ = std::make_unique<Program>();
        LeanHost& h = program_->host;
        h.messageReturnsAtOnce = atOnce_;
        h.draw = [this] { return script_.draw(); };
        h.whileOpen = [this] { nestedLoop(); };
        // Start-up: the window exists and Form_Load runs before it shows.
        program_->watch.Form_Load();
        check();
    }

    // The blocking message's own loop: events keep coming, the gate keeps
    // them from the game, and 'm' ends it. Running out of bytes closes the
    // program, which dismisses it too.
    void nestedLoop()
    {
        for (Event e = script_.next(); e.kind != Event::End; e = script_.next()) {
            if (e.kind == Event::Dismiss)
                return;
            handle(e, true);
        }
    }

    void handle(const Event& e, bool insideMessage)
    {
        LeanHost& h = program_->host;
        switch (e.kind) {
        case Event::Key:
            if (h.keyPressed(e.code, e.shift) && insideMessage)
                fail("a key reached the game under the open message");
            check();
            break;
        case Event::Tick1:
        case Event::Tick2: {
            const TimerId t = e.kind == Event::Tick1 ? TimerId::Timer1 : TimerId::Timer2;
            if (h.tick(t, e.repeat) > 0 && insideMessage)
                fail("a tick reached the game under the open message");
            check();
            break;
        }
        case Event::Dismiss:
            if (atOnce_)
                h.dismiss();
            check();
            break;
        case Event::Restart:
            // Quitting and starting again; not possible from inside the
            // blocking message, whose loop must end first.
            if (!insideMessage)
                start();
            break;
        case Event::End: break;
        }
    }

    void check()
    {
        const std::string v = faithfulViolation(program_->game, program_->host);
        if (!v.empty())
            fail(v);
    }

    EventScript script_;
    bool atOnce_ = false;
    std::unique_ptr<Program> program_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Run run(data, size);
    run.play();
    return 0;
}
