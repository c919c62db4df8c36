// libFuzzer target: the four handlers called straight, in whatever order the
// bytes say, as a host with no event gate could: keys during the slide, ticks
// of stopped timers, a fresh Form_Load mid-game, and handlers run again from
// inside the game-over message (a message box that keeps pumping events). Only
// what must hold in any such order is checked, after every call. Form_Load
// still comes first: every host runs it before anything else can happen.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/event_script.h"
#include "tests/fuzz/lean_host.h"

using namespace snoutsum;
using namespace snoutsum::test;

namespace {

// Messages opened inside messages: deep enough to mix every handler into a
// game over, shallow enough for any stack.
constexpr int kMaxNesting = 4;

class Run {
public:
    Run(const std::uint8_t* data, std::size_t size) : script_(data, size)
    {
        host_.draw = [this] { return script_.draw(); };
        host_.whileOpen = [this] { nestedLoop(); };
        game_.Form_Load();
        check();
    }

    void play()
    {
        for (Event e = script_.next(); e.kind != Event::End; e = script_.next())
            handle(e);
    }

private:
    // The message's loop calls the handlers too, until 'm' closes it.
    void nestedLoop()
    {
        if (depth_ >= kMaxNesting)
            return;
        ++depth_;
        for (Event e = script_.next(); e.kind != Event::End && e.kind != Event::Dismiss; e = script_.next())
            handle(e);
        --depth_;
    }

    void handle(const Event& e)
    {
        switch (e.kind) {
        case Event::Key: {
            std::int16_t code = e.code;
            game_.Form_KeyDown(code, e.shift);
            check();
            break;
        }
        case Event::Tick1:
        case Event::Tick2:
            for (int i = 0; i < e.repeat; ++i) {
                if (e.kind == Event::Tick1)
                    game_.Timer1_Timer();
                else
                    game_.Timer2_Timer();
                check();
            }
            break;
        case Event::Restart:
            game_.Form_Load();
            check();
            break;
        case Event::Dismiss: // no message open here: nothing to dismiss
        case Event::End: break;
        }
    }

    void check()
    {
        const std::string v = anyOrderViolation(game_, host_);
        if (!v.empty()) {
            std::fprintf(stderr, "broken rule: %s\n", v.c_str());
            std::abort();
        }
    }

    EventScript script_;
    LeanHost host_;
    Game game_{host_};
    int depth_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Run run(data, size);
    run.play();
    return 0;
}
