#include "tests/e2e/x_keyboard.h"

// Kept apart from every Qt header: Xlib defines macros (None, Bool, Status)
// that collide with them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace rw {

namespace {

std::atomic<long> gErrors{0};

int countError(Display*, XErrorEvent*)
{
    ++gErrors;
    return 0;
}

bool isModifier(const std::string& keysym)
{
    for (const char* m : {"Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Super_L", "Super_R"})
        if (keysym == m)
            return true;
    return false;
}

Display* dpy(void* d) { return static_cast<Display*>(d); }

} // namespace

long quietXErrors() { return gErrors.load(); }

XKeyboard::XKeyboard(const std::string& display)
{
    XSetErrorHandler(countError);
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    ready_ = XTestQueryExtension(dpy(display_), &event, &error, &major, &minor) == True;
}

XKeyboard::~XKeyboard()
{
    if (display_ == nullptr)
        return;
    releaseAll();
    XCloseDisplay(dpy(display_));
}

unsigned XKeyboard::code(const std::string& keysym) const
{
    if (display_ == nullptr)
        return 0;
    const KeySym sym = XStringToKeysym(keysym.c_str());
    return sym == NoSymbol ? 0 : XKeysymToKeycode(dpy(display_), sym);
}

std::vector<std::string> XKeyboard::missing(const std::vector<std::string>& keysyms) const
{
    std::vector<std::string> out;
    for (const auto& k : keysyms)
        if (code(k) == 0)
            out.push_back(k);
    return out;
}

bool XKeyboard::press(const std::string& keysym)
{
    const unsigned c = code(keysym);
    if (!ready_ || c == 0)
        return false;
    if (std::find(down_.begin(), down_.end(), keysym) != down_.end())
        return true;
    XTestFakeKeyEvent(dpy(display_), c, True, CurrentTime);
    down_.push_back(keysym);
    ++events_;
    return true;
}

bool XKeyboard::release(const std::string& keysym)
{
    const unsigned c = code(keysym);
    if (!ready_ || c == 0)
        return false;
    const auto held = std::find(down_.begin(), down_.end(), keysym);
    if (held == down_.end())
        return true;
    XTestFakeKeyEvent(dpy(display_), c, False, CurrentTime);
    down_.erase(held);
    ++events_;
    return true;
}

bool XKeyboard::type(const std::vector<std::string>& keysyms, std::chrono::milliseconds pause)
{
    for (const auto& k : keysyms) {
        if (!tap(k))
            return false;
        sync();
        std::this_thread::sleep_for(pause);
    }
    return true;
}

void XKeyboard::sync()
{
    if (display_ != nullptr)
        XSync(dpy(display_), False);
}

void XKeyboard::releaseAll()
{
    // Keys first, then the modifiers, so no last key is read with one held.
    std::vector<std::string> order = down_;
    std::stable_partition(order.begin(), order.end(), [](const std::string& k) { return !isModifier(k); });
    for (const auto& k : order)
        release(k);
    sync();
}

bool XKeyboard::serverHasAKeyDown() const
{
    if (display_ == nullptr)
        return false;
    char keys[32] = {};
    XQueryKeymap(dpy(display_), keys);
    return std::any_of(std::begin(keys), std::end(keys), [](char byte) { return byte != 0; });
}

bool XKeyboard::setAutoRepeat(std::chrono::milliseconds delay, std::chrono::milliseconds interval)
{
    if (display_ == nullptr)
        return false;
    XAutoRepeatOn(dpy(display_));
    const Bool set = XkbSetAutoRepeatRate(dpy(display_), XkbUseCoreKbd, static_cast<unsigned>(delay.count()),
                                          static_cast<unsigned>(interval.count()));
    XSync(dpy(display_), False);
    return set == True;
}

} // namespace rw
