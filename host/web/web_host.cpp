#include "host/web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "host/virtual_keys.h"
#include "host/web/page_input.h"

// The page's measurements, its layout, its dialog and its live region, in
// page_library.js.
extern "C" {
int snoutsum_page_viewport_width();
int snoutsum_page_viewport_height();
double snoutsum_page_device_ratio();
int snoutsum_page_coarse_pointer();
void snoutsum_page_watch_viewport();
void snoutsum_page_listen_key(const char* selector, int code);
void snoutsum_page_listen_game_touches();
void snoutsum_page_layout(double unit, double border, double left, double top, double width, double height,
                          double caption, int fits, int keys, double crossLeft, double crossTop, double crossSide,
                          double zLeft, double zTop, double zSide);
void snoutsum_page_show_message(const char* prompt, const char* title);
void snoutsum_page_listen_message();
void snoutsum_page_close_message();
void snoutsum_page_announce(const char* text);
}

namespace snoutsum::web {

namespace {

WebHost* theHost = nullptr;

// The touch keys beside or below the game and the keys they stand for.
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

EM_BOOL onPadConnected(int, const EmscriptenGamepadEvent*, void* host)
{
    static_cast<WebHost*>(host)->padConnected();
    return EM_FALSE;
}

// What the page's pads hold now, all played as one; false when none is
// connected. A pad of another mapping than the standard one is read alike:
// its stick is nearly always axes 0 and 1, and its buttons are its own.
bool samplePads(PadReading& reading)
{
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    bool any = false;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected)
            continue;
        any = true;
        PadReading one;
        for (int b = 0; b < std::min(state.numButtons, pad::kButtons); ++b)
            if (state.digitalButton[b])
                one.buttons |= pad::bit(b);
        if (state.numAxes >= 2) {
            one.stickX = state.axis[0];
            one.stickY = state.axis[1];
        }
        reading.add(one);
    }
    return any;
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
    for (const TouchButton& b : kTouchButtons)
        snoutsum_page_listen_key(b.selector, b.code);
    snoutsum_page_listen_game_touches();
    snoutsum_page_listen_message();
    snoutsum_page_watch_viewport();
    viewportChanged();
    requestFrame();
}

WebHost::~WebHost()
{
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_gamepadconnected_callback(nullptr, EM_FALSE, nullptr);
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

void WebHost::gameTouch(TouchKind kind, long finger, double x, double y, double milliseconds)
{
    std::optional<std::int16_t> key;
    switch (kind) {
    case TouchKind::Start: gestures_.down(finger, x, y, milliseconds); break;
    case TouchKind::Move: key = gestures_.moved(finger, x, y, milliseconds); break;
    case TouchKind::End: key = gestures_.up(finger, x, y, milliseconds); break;
    case TouchKind::Cancel: gestures_.cancel(finger); break;
    }
    if (key)
        touchKey(*key);
}

void WebHost::frame()
{
    framePending_ = false;
    if (padsPresent_)
        readPads();
    if (due_ && now() >= *due_)
        wake(); // sets the next due time
    if (shown_ && !gate().messageOpen() && dirty_)
        paint();
    // Pads are first looked for in a frame after the first picture's: the
    // browser's first look for them can take longer than that picture.
    else if (shown_ && !padsWatched_)
        watchPads();
    // A pad's buttons are only ever sampled, so while one is there every
    // frame is needed; with none, frames stop whenever the game is still. (A
    // change to the scene asks for its own frame.)
    if (due_ || padsPresent_ || !padsWatched_)
        requestFrame();
}

void WebHost::watchPads()
{
    padsWatched_ = true;
    // A pad announces itself once it is first used on the page, which may
    // have been before this listened.
    emscripten_set_gamepadconnected_callback(this, EM_FALSE, onPadConnected);
    if (PadReading reading; samplePads(reading))
        padConnected();
}

void WebHost::padConnected()
{
    padsPresent_ = true;
    requestFrame();
}

void WebHost::readPads()
{
    PadReading reading;
    // The last pad gone: this reading lets everything go, and the frames
    // that sample them stop.
    padsPresent_ = samplePads(reading);
    const PadPresses presses = pad_.read(reading, now());
    // While the dialog is open a pad's keys are not the game's, as a
    // keyboard's are not: the bottom button or Start closes it, as OK does.
    if (gate().messageOpen()) {
        if (presses.dismiss)
            snoutsum_page_close_message(); // messageClosed() comes with its close event
        return;
    }
    for (const std::int16_t code : presses.keys)
        keyPressed(code, 0);
}

void WebHost::viewportChanged()
{
    const fit::Viewport viewport{snoutsum_page_viewport_width(), snoutsum_page_viewport_height(),
                                 snoutsum_page_device_ratio(), snoutsum_page_coarse_pointer() != 0};
    if (viewport.width <= 0 || viewport.height <= 0)
        return; // not measured yet: the measurement calls again
    const fit::PageFit f = fit::fitPage(viewport);
    // The CSS sizes change with the ratio even where the device pixels do
    // not (a zoom on a desktop): they are set every time.
    const auto css = [ratio = viewport.ratio](int devicePixels) { return fit::cssPixels(devicePixels, ratio); };
    snoutsum_page_layout(css(f.scale), f.border ? css(f.scale * fit::kBorder) : 0.0, css(f.window.left),
                         css(f.window.top), css(f.game.width), css(f.game.height),
                         css(f.scale * fit::kCaptionHeight), f.fits, f.keys != fit::Keys::None, css(f.cross.left),
                         css(f.cross.top), css(f.cross.width), css(f.zKey.left), css(f.zKey.top),
                         css(f.zKey.width));
    const bool rescaled = !fit_ || fit_->scale != f.scale;
    fit_ = f;
    // A new scale needs nothing but a new paint of the scene, done now, in
    // the frame that shows the canvas at its new size. While the dialog is
    // open the canvas keeps the board at its old scale, stretched, and is
    // painted anew once the dialog is gone.
    if (rescaled) {
        dirty_ = true;
        if (shown_ && !gate().messageOpen())
            paint();
    }
}

void WebHost::show()
{
    shown_ = true;
    sceneChanged();
}

void WebHost::messageClosed()
{
    if (!gate().messageOpen())
        return;
    messageDismissed();
    pad_.ignoreHeld();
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
    // A pad's button held as the game ends neither closes the dialog nor
    // acts once it is gone; only a new press does.
    pad_.ignoreHeld();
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
    if (!fit_)
        return; // the first fit paints
    dirty_ = false;
    if (fit_->scale != painter_.scale())
        painter_.setScale(fit_->scale);
    scene().paint(painter_);
}

// A screen reader hears of a new score through the page's live region, and
// of nothing else, so that it does not speak up some sixty times a second.
void WebHost::scoreChanged() { snoutsum_page_announce(("Score " + scene().scoreText()).c_str()); }

} // namespace snoutsum::web

// Called by the page when the viewport is measured anew, its ratio changes
// (a zoom, or the window moved to another screen) or its pointer does.
extern "C" EMSCRIPTEN_KEEPALIVE void snoutsum_viewport_changed()
{
    if (snoutsum::web::theHost)
        snoutsum::web::theHost->viewportChanged();
}

// Called by the page for a touch on one of the touch keys, with its key.
extern "C" EMSCRIPTEN_KEEPALIVE void snoutsum_touch_key(int code)
{
    if (snoutsum::web::theHost)
        snoutsum::web::theHost->touchKey(static_cast<std::int16_t>(code));
}

// Called by the page for each finger that lands on the game, moves, lifts or
// is taken over by the browser (0 to 3), in CSS pixels and milliseconds.
extern "C" EMSCRIPTEN_KEEPALIVE void snoutsum_game_touch(int kind, int finger, double x, double y,
                                                         double milliseconds)
{
    using Kind = snoutsum::web::WebHost::TouchKind;
    if (snoutsum::web::theHost && kind >= 0 && kind <= 3)
        snoutsum::web::theHost->gameTouch(static_cast<Kind>(kind), finger, x, y, milliseconds);
}

// Called by the page when the dialog closes, however it was dismissed.
extern "C" EMSCRIPTEN_KEEPALIVE void snoutsum_message_closed()
{
    if (snoutsum::web::theHost)
        snoutsum::web::theHost->messageClosed();
}
