#include "host/web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <tuple>

#include "host/virtual_keys.h"
#include "host/web/page_input.h"
#include "screen/art/pictures.h"
#include "screen/colours.h"
#include "screen/layout.h"
#include "screen/title_screen.h"

// The page's drawing and its dialog, in page_library.js.
extern "C" {
double snoutsum_page_device_ratio();
void snoutsum_page_set_scale(int scale, int width, int height);
void snoutsum_page_set_sprite(const std::uint8_t* rgba, int width, int height);
void snoutsum_page_fill(int left, int top, int width, int height, int rgb);
void snoutsum_page_text(const char* text, int face, int pixels, int rgb, int left, int top, int width, int height,
                        int align);
void snoutsum_page_sprite(int left, int top);
void snoutsum_page_panel_clear(int rgb);
void snoutsum_page_panel_text(const char* text, int pixels, int bold, int italic, int rgb, int x, int y);
void snoutsum_page_panel_paint(int left, int top, int width, int height);
void snoutsum_page_show_message(const char* prompt, const char* title);
void snoutsum_page_listen_message();
void snoutsum_page_watch_ratio();
}

namespace snoutsum::web {

namespace {

// The faces the page brings (page.js): the proportional gothic of the tiles
// and the score, the fixed-pitch one of the title panel.
enum Face { kTileFace = 0, kTitleFace = 1 };
// How page_library.js places a text in its box.
enum Align { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

int packed(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

void fill(const layout::Rect& r, Rgb colour)
{
    snoutsum_page_fill(r.left, r.top, r.width, r.height, packed(colour));
}

// A one-pixel frame just inside the rectangle, as four strips.
void frameRect(const layout::Rect& r, Rgb colour)
{
    fill({r.left, r.top, r.width, 1}, colour);
    fill({r.left, r.top + r.height - 1, r.width, 1}, colour);
    fill({r.left, r.top, 1, r.height}, colour);
    fill({r.left + r.width - 1, r.top, 1, r.height}, colour);
}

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

// ---- the title panel

void PagePanel::setFontPoints(double points) { pixels_ = layout::pointsToPixels(points); }

void PagePanel::setPanelHeight(int height)
{
    height_ = height;
    redraw(scale_);
}

void PagePanel::setPanelWidth(int width)
{
    width_ = width;
    redraw(scale_);
}

void PagePanel::movePanel(int left, int top)
{
    left_ = left;
    top_ = top;
    redraw(scale_);
}

void PagePanel::setBackColour(Rgb colour)
{
    backColour_ = colour;
    texts_.clear();
    redraw(scale_);
}

void PagePanel::drawText(const std::string& text)
{
    texts_.push_back({text, pixels_, bold_, italic_, textColour_, x_, y_});
    if (scale_ != 0)
        drawOne(texts_.back());
}

void PagePanel::drawOne(const Text& t) const
{
    // The panel's drawing area starts inside its border.
    snoutsum_page_panel_text(t.text.c_str(), t.pixels, t.bold, t.italic, packed(t.colour),
                             left_ + layout::kTitleBorder + t.x, top_ + layout::kTitleBorder + t.y);
}

void PagePanel::redraw(int scale)
{
    scale_ = scale;
    if (scale_ == 0)
        return; // the page has no canvas yet: drawn at the first paint
    snoutsum_page_panel_clear(packed(backColour_));
    for (const Text& t : texts_)
        drawOne(t);
}

void PagePanel::paint() const
{
    frameRect({left_, top_, width_, height_}, colours::kGrey);
    snoutsum_page_panel_paint(left_ + layout::kTitleBorder, top_ + layout::kTitleBorder,
                              width_ - 2 * layout::kTitleBorder, height_ - 2 * layout::kTitleBorder);
}

// ---- the host

WebHost::WebHost(ClockRandom random) :
    HostBase(random), hogLeft_(layout::kHogAtStart.left), hogTop_(layout::kHogAtStart.top)
{
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r)
            tiles_[static_cast<std::size_t>(tileIndex(c, r))].colour = colours::tileRgbAtCreation(c, r);
    const auto t = layout::kTitleAtStart;
    panel_.setPanelHeight(t.height);
    panel_.setPanelWidth(t.width);
    panel_.movePanel(t.left, t.top);
    panel_.setBackColour(colours::kBlack);

    const Picture& hog = hogPicture();
    std::vector<std::uint8_t> rgba;
    rgba.reserve(hog.pixels.size() * 4);
    for (const Rgb& p : hog.pixels)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.g),
                                 static_cast<std::uint8_t>(p.b), 255});
    snoutsum_page_set_sprite(rgba.data(), hog.width, hog.height);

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

void WebHost::setTileText(int index, const std::string& text)
{
    tiles_.at(static_cast<std::size_t>(index)).text = text;
    changed();
}

void WebHost::setTileColour(int index, TileColour colour)
{
    tiles_.at(static_cast<std::size_t>(index)).colour = colours::tileRgb(colour);
    changed();
}

void WebHost::setScoreText(const std::string& text)
{
    score_ = text;
    changed();
}

void WebHost::moveSprite(int left, int top)
{
    hogLeft_ = left;
    hogTop_ = top;
    changed();
}

void WebHost::setTitleVisible(bool visible)
{
    titleVisible_ = visible;
    changed();
}

void WebHost::drawTitle()
{
    drawTitleScreen(panel_);
    changed();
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
    if (layout::wholeScaleFactor(snoutsum_page_device_ratio()) != scale_)
        changed();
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
    changed();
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

void WebHost::changed()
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
    const int scale = layout::wholeScaleFactor(snoutsum_page_device_ratio());
    if (scale != scale_) {
        scale_ = scale;
        snoutsum_page_set_scale(scale_, layout::kClientWidth, layout::kClientHeight);
        panel_.redraw(scale_);
    }
    // In the window's stacking order: the background and the pole it paints
    // itself, then the tiles, the score labels, the pig and the title panel.
    fill({0, 0, layout::kClientWidth, layout::kClientHeight}, colours::kBlack);
    fill({layout::kPoleX - layout::kPoleWidth / 2, layout::kPoleTop, layout::kPoleWidth,
          layout::kPoleBottom - layout::kPoleTop + 1},
         colours::kGrey);
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) {
            const Tile& tile = tiles_[static_cast<std::size_t>(tileIndex(c, r))];
            const layout::Rect rect = layout::tileRect(c, r);
            fill(rect, tile.colour);
            frameRect(rect, colours::kTileBorder);
            snoutsum_page_text(tile.text.c_str(), kTileFace, layout::kTileFontPixels, packed(colours::kWhite),
                               rect.left, rect.top, rect.width, rect.height, kAlignCentre);
        }
    for (const auto& [rect, text, align] :
         {std::tuple{layout::kScoreValue, score_.c_str(), kAlignRight},
          std::tuple{layout::kScoreCaption, layout::kScoreCaptionText, kAlignLeft}}) {
        fill(rect, colours::kBlack);
        snoutsum_page_text(text, kTileFace, layout::kScoreFontPixels, packed(colours::kWhite), rect.left, rect.top,
                           rect.width, rect.height, align);
    }
    snoutsum_page_sprite(hogLeft_, hogTop_);
    if (titleVisible_)
        panel_.paint();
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
