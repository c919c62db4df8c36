#include "host/win32/win32_host.h"

#include <mmsystem.h>


#include "host/event_sink.h"
#include "host/win32/form1.h"
#include "host/win32/wide_text.h"
#include "screen/colours.h"
#include "screen/title_screen.h"

namespace snoutsum {

namespace {

// Wakes the loop (and any modal loop, such as the message box's or a window
// drag's, which dispatch WM_TIMER too) to look at the grid. The shortest
// interval Windows grants; the grid, not this timer, sets the pace.
constexpr UINT_PTR kWakeTimer = 1;

// The shift argument of the key handler: 1 Shift, 2 Control, 4 Alt.
int shiftState()
{
    const auto down = [](int key) { return GetKeyState(key) < 0; };
    return (down(VK_SHIFT) ? 1 : 0) | (down(VK_CONTROL) ? 2 : 0) | (down(VK_MENU) ? 4 : 0);
}

} // namespace

Win32Host::Win32Host(Form1& window) : window_(window)
{
    // Sleeps and timers to the millisecond, so a tick is handled within a
    // millisecond of falling due rather than up to 15.6 ms late.
    timeBeginPeriod(1);
}

Win32Host::~Win32Host() { timeEndPeriod(1); }

void Win32Host::bind(EventSink& sink)
{
    gate_.bind(sink);
    window_.onKeyDown = [this](std::int16_t code) { gate_.deliverKey(code, shiftState()); };
    window_.onWake = [this] { ticker_.deliverDue(Ticker::clock()); };
}

DWORD Win32Host::millisecondsToNextTick() const
{
    const auto wait = ticker_.untilNextDue(Ticker::clock());
    return wait ? static_cast<DWORD>(wait->count()) : INFINITE;
}

void Win32Host::updateWakeTimer()
{
    if (ticker_.nextDue())
        SetTimer(window_.handle(), kWakeTimer, USER_TIMER_MINIMUM, nullptr);
    else
        KillTimer(window_.handle(), kWakeTimer);
}

int Win32Host::run()
{
    MSG message;
    for (;;) {
        MsgWaitForMultipleObjectsEx(0, nullptr, millisecondsToNextTick(), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return static_cast<int>(message.wParam);
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        ticker_.deliverDue(Ticker::clock());
    }
}

void Win32Host::setKeyGate(bool open) { gate_.setKeyGate(open); }

void Win32Host::setTimerInterval(TimerId id, int milliseconds)
{
    ticker_.setInterval(id, milliseconds, Ticker::clock());
    updateWakeTimer();
}

void Win32Host::setTileText(int index, const std::string& text)
{
    window_.scene().setTileText(index, toWide(text));
    window_.changed();
}

void Win32Host::setTileColour(int index, TileColour colour)
{
    window_.scene().setTileColour(index, colours::tileRgb(colour));
    window_.changed();
}

void Win32Host::setScoreText(const std::string& text)
{
    window_.scene().setScoreText(toWide(text));
    window_.changed();
}

void Win32Host::moveSprite(int left, int top)
{
    window_.scene().moveHog(left, top);
    window_.changed();
}

void Win32Host::setTitleVisible(bool visible)
{
    window_.scene().title().setVisible(visible);
    window_.changed();
}

void Win32Host::drawTitle()
{
    drawTitleScreen(window_.scene().title());
    window_.changed();
}

// The box runs its own loop, which keeps sending the wake timer's messages to
// the window: the gate holds every tick and key back until it is dismissed.
void Win32Host::showMessage(const std::string& prompt, const std::string& title)
{
    const MessageHold hold(gate_);
    MessageBoxW(window_.handle(), toWide(prompt).c_str(), toWide(title).c_str(), MB_OK);
}

void Win32Host::seedRandom() { random_.seed(); }

float Win32Host::nextRandom() { return random_.next(); }

} // namespace snoutsum
