#include "host/web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "host/virtual_keys.h"
#include "host/web/page_input.h"
#include "screen/layout.h"

// The page's ratio and its dialog, in page_library.js.
extern "C" {
double snoutsum_page_device_ratio();
void snoutsum_page_show_message(const char* prompt, const char* title);
void snoutsum_page_listen_message();
void snoutsum_page_watch_ratio();
}

namespace snoutsum::web {

namespace {

// Device pixels to a layout pixel, as the page's ratio asks for now.
int deviceScale() { return layout::wholeScaleFactor(snoutsum_page_device_ratio()); }

WebHost* theHost = nullptr;

// The touch buttons below the game and the keys they stand for.
struct TouchButton {
    const char* selector;
    std::int16_t code;
};
constexpr TouchButton kTouchButtons[] = {
    {"#key-left", key::Left},   {"#key-up", key::Up}, {"#key-down", key::Down},
    {"#key-right", key::Right}, {"#key-z", key::Z},
};

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* host)
{
    return static_cast<WebHost*>(host)->keyDown(e->key, e->shiftKey, e->ctrlKey, e->altKey);
}

EM_BOOL onTouchStart(int, const EmscriptenTouchEvent*, void* button)
{
    if (theHost)
        theHost->touchKey(static_cast<const TouchButton*>(button)->code);
    return EM_TRUE; // no mouse events, no click, no double-tap zoom after it
}

// A zoom comes with a resize (the page is fewer CSS pixels wide); a move to
// another screen only with the ratio's media query (page_library.js).
EM_BOOL onResize(int, const EmscriptenUiEvent*, void* host)
{
    static_cast<WebHost*>(host)->ratioChanged();
    return EM_FALSE;
}

EM_BOOL onFrame(double, void* host)
{
    static_cast<WebHost*>(host)->frame();
    return EM_FALSE; // each frame is asked for anew
}

} // namespace

WebHost::WebHost(ClockRandom random) : HostBase(windowScene, random)
{
    theHost = this;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKeyDown);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    snoutsum_page_watch_ratio();
    for (const TouchButton& b : kTouchButtons)
        emscripten_set_touchstart_callback(b.selector, const_cast<TouchButton*>(&b), EM_FALSE, onTouchStart);
    snoutsum_page_listen_message();
    requestFrame();
}

WebHost::~WebHost()
{
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    for (const TouchButton& b : kTouchButtons)
        emscripten_set_touchstart_callback(b.selector, nullptr, EM_FALSE, nullptr);
    theHost = nullptr;
}

bool WebHost::keyDown(const char* keyName, bool shift, bool control, bool alt)
{
    // While the dialog is open its keys are its own: Enter, Space and Escape
    // must reach it, so nothing here stops their default action.
    if (gate().messageOpen())
        return false;
    keyPressed(virtualKeyCode(keyName), key::shiftMask(shift, control, alt));
    return scrollsPage(keyName);
}

void WebHost::touchKey(std::int16_t code) { keyPressed(code, 0); }

void WebHost::frame()
{
    framePending_ = false;
    if (due_ && now() >= *due_)
        wake(); // sets the next due time
    if (!gate().messageOpen() && dirty_)
        paint();
    if (due_ || (dirty_ && !gate().messageOpen()))
        requestFrame();
}

void WebHost::ratioChanged()
{
    // A new scale needs nothing but a new paint of the scene.
    if (deviceScale() != painter_.scale())
        sceneChanged();
}

void WebHost::show()
{
    if (!gate().messageOpen())
        paint();
}

void WebHost::messageClosed()
{
    if (!gate().messageOpen())
        return;
    messageDismissed();
    sceneChanged();
}

void WebHost::scheduleWake(std::optional<Duration> due)
{
    // Ticks come with the page's frames: a hidden tab gets none, and the
    // game waits until it is shown again.
    due_ = due;
    if (due_)
        requestFrame();
}

HostBase::MessageEnd WebHost::openMessage(const std::string& prompt, const std::string& title)
{
    snoutsum_page_show_message(prompt.c_str(), title.c_str());
    return MessageEnd::Later;
}

void WebHost::sceneChanged()
{
    dirty_ = true;
    requestFrame();
}

void WebHost::requestFrame()
{
    if (framePending_)
        return;
    framePending_ = true;
    emscripten_request_animation_frame(onFrame, this);
}

void WebHost::paint()
{
    dirty_ = false;
    const int scale = deviceScale();
    if (scale != painter_.scale())
        painter_.setScale(scale);
    scene().paint(painter_);
}

} // namespace snoutsum::web

// Called by the page when its device pixel ratio changes: a zoom, or the
// window moved to another screen.
extern "C" EMSCRIPTEN_KEEPALIVE void snoutsum_ratio_changed()
{
    if (snoutsum::web::theHost)
        snoutsum::web::theHost->ratioChanged();
}

// Called by the page when the dialog closes, however it was dismissed.
extern "C" EMSCRIPTEN_KEEPALIVE void snoutsum_message_closed()
{
    if (snoutsum::web::theHost)
        snoutsum::web::theHost->messageClosed();
}
