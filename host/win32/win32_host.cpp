#include "host/win32/win32_host.h"

#include <mmsystem.h>

#include "host/virtual_keys.h"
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

// The shift state that comes with the key being handled.
int shiftState()
{
    const auto down = [](int key) { return GetKeyState(key) < 0; };
    return key::shiftMask(down(VK_SHIFT), down(VK_CONTROL), down(VK_MENU));
}

} // namespace

Win32Host::Win32Host(Form1& window, ClockRandom random) : HostBase(random), window_(window)
{
    // Sleeps and timers to the millisecond, so a tick is handled within a
    // millisecond of falling due rather than up to 15.6 ms late.
    timeBeginPeriod(1);
    window_.onKeyDown = [this](std::int16_t code) { keyPressed(code, shiftState()); };
    window_.onWake = [this] { wake(); };
}

Win32Host::~Win32Host() { timeEndPeriod(1); }

DWORD Win32Host::millisecondsToNextTick() const
{
    if (!due_)
        return INFINITE;
    return static_cast<DWORD>(wholeMillisecondsUntil(*due_, now()).count());
}

// The loop itself waits until the due time. The WM_TIMER runs for as long
// as a timer does, so that modal loops (the message box's, a window drag's),
// which dispatch it too, keep waking as well.
void Win32Host::scheduleWake(std::optional<Duration> due)
{
    const bool wasRunning = due_.has_value();
    due_ = due;
    if (due_ && !wasRunning)
        SetTimer(window_.handle(), kWakeTimer, USER_TIMER_MINIMUM, nullptr);
    else if (!due_ && wasRunning)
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
        wake();
    }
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
HostBase::MessageEnd Win32Host::openMessage(const std::string& prompt, const std::string& title)
{
    MessageBoxW(window_.handle(), toWide(prompt).c_str(), toWide(title).c_str(), MB_OK);
    return MessageEnd::Dismissed;
}

} // namespace snoutsum
