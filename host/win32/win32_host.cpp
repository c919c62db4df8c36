#include "host/win32/win32_host.h"

#include <mmsystem.h>

#include <algorithm>
#include <chrono>

#include "host/tick_grid.h"
#include "host/virtual_keys.h"
#include "host/win32/form1.h"
#include "host/win32/wide_text.h"

namespace snoutsum::win32 {

namespace {

// Windows 10 1803 and later: a timer that fires within a fraction of a
// millisecond of its due time without raising the whole system's timer
// resolution. Defined here for headers that predate it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// A waitable timer's due time: negative is relative, in units of 100 ns.
LARGE_INTEGER relativeDueTime(Ticker::Duration wait)
{
    LARGE_INTEGER due;
    const auto units = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count() / 100;
    due.QuadPart = -std::max<long long>(units, 1); // 0 would mean an absolute time
    return due;
}

// timeBeginPeriod or timeEndPeriod, from winmm.dll. Looked up rather than
// linked: linking loads winmm, and msacm32 with it, into every run, some
// 360 KB, for a call that only the fallback timer makes.
using TimePeriodFn = UINT(WINAPI*)(UINT);
TimePeriodFn timePeriodFunction(HMODULE winmm, const char* name)
{
    return winmm ? reinterpret_cast<TimePeriodFn>(reinterpret_cast<void*>(GetProcAddress(winmm, name))) : nullptr;
}

constexpr UINT kTimerResolutionMs = 1;

// The shift state that comes with the key being handled.
int shiftState()
{
    const auto down = [](int key) { return GetKeyState(key) < 0; };
    return key::shiftMask(down(VK_SHIFT), down(VK_CONTROL), down(VK_MENU));
}

} // namespace

Win32Host::Win32Host(Form1& window, ClockRandom random) : HostBase(window.scene(), random), window_(window)
{
    // The loop waits for its messages and this timer at once, and wakes when
    // a tick falls due, not before and not every millisecond in between.
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!timer_) {
        // Before Windows 10 1803: an ordinary timer, which fires on the
        // system's tick, made 1 ms for as long as the game runs so that a
        // tick is handled within a millisecond rather than up to 15.6 ms late.
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        // From the system folder only, never a winmm.dll beside the program.
        winmm_ = LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        const auto begin = timePeriodFunction(winmm_, "timeBeginPeriod");
        raisedTimerResolution_ = begin && begin(kTimerResolutionMs) == TIMERR_NOERROR;
    }
    window_.onKeyDown = [this](std::int16_t code) { keyPressed(code, shiftState()); };
    window_.onWake = [this] { wake(); };
}

Win32Host::~Win32Host()
{
    if (raisedTimerResolution_)
        if (const auto end = timePeriodFunction(winmm_, "timeEndPeriod"))
            end(kTimerResolutionMs);
    if (winmm_)
        FreeLibrary(winmm_);
    if (timer_)
        CloseHandle(timer_);
}

void Win32Host::scheduleWake(std::optional<Duration> due)
{
    due_ = due;
    window_.setModalWake(due_.has_value());
    if (!timer_)
        return;
    if (!due_) {
        if (armed_ || periodic_)
            CancelWaitableTimer(timer_);
        armed_ = periodic_ = false;
        return;
    }
    // Already set for that time and not yet fired: nothing to change.
    if (armed_ && armedFor_ == *due_)
        return;
    // The timer repeats on the grid's period, so while the ticks follow one
    // another on the grid it is already set for the next one.
    if (periodic_ && *due_ == armedFor_ + TickGrid::kPeriod) {
        armed_ = true;
        armedFor_ = *due_;
        return;
    }
    const LARGE_INTEGER when = relativeDueTime(*due_ - now());
    const auto period = std::chrono::duration_cast<std::chrono::milliseconds>(TickGrid::kPeriod);
    armed_ = periodic_ =
        SetWaitableTimer(timer_, &when, static_cast<LONG>(period.count()), nullptr, nullptr, FALSE) != 0;
    armedFor_ = *due_;
}

int Win32Host::run()
{
    MSG message;
    for (;;) {
        // Without a timer (none could be made) the loop falls back to waiting
        // out the time to the next tick.
        const DWORD limit =
            timer_ || !due_ ? INFINITE : static_cast<DWORD>(wholeMillisecondsUntil(*due_, now()).count());
        const DWORD woken = MsgWaitForMultipleObjectsEx(timer_ ? 1 : 0, timer_ ? &timer_ : nullptr, limit,
                                                        QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return static_cast<int>(message.wParam);
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Only a tick's due time calls for a look at the grid: the messages
        // (keys, paints) need none, and each look costs a trip to the system.
        const bool timerFired = timer_ && woken == WAIT_OBJECT_0;
        if (timerFired)
            armed_ = false;
        if (timerFired || (!timer_ && woken == WAIT_TIMEOUT))
            wake();
        window_.showChanges();
    }
}

// Shown once the loop has handled what woke it, or by a WM_PAINT inside a
// modal loop.
void Win32Host::sceneChanged() { window_.changed(); }

// The box runs its own loop, which the window's modal wake timer keeps
// waking: the gate holds every tick and key back until it is dismissed.
HostBase::MessageEnd Win32Host::openMessage(const std::string& prompt, const std::string& title)
{
    window_.enterModalLoop();
    MessageBoxW(window_.handle(), toWide(prompt).c_str(), toWide(title).c_str(), MB_OK);
    window_.leaveModalLoop();
    return MessageEnd::Dismissed;
}

} // namespace snoutsum::win32
