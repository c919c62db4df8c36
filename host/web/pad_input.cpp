#include "host/web/pad_input.h"

#include <algorithm>
#include <cmath>

#include "host/virtual_keys.h"

namespace snoutsum::web {

void PadReading::add(const PadReading& other)
{
    buttons |= other.buttons;
    const auto reach = [](const PadReading& r) { return std::max(std::fabs(r.stickX), std::fabs(r.stickY)); };
    if (reach(other) > reach(*this)) {
        stickX = other.stickX;
        stickY = other.stickY;
    }
}

PadInput::Way PadInput::stickWay(double x, double y) const
{
    // Held one way, it stays so until it is back within the release line.
    double along = 0;
    switch (stick_) {
    case Way::Up: along = -y; break;
    case Way::Down: along = y; break;
    case Way::Left: along = -x; break;
    case Way::Right: along = x; break;
    case Way::None: break;
    }
    if (stick_ != Way::None && along >= kStickRelease)
        return stick_;

    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    if (std::max(ax, ay) < kStickPress)
        return Way::None;
    if (ax > ay)
        return x < 0 ? Way::Left : Way::Right;
    return y < 0 ? Way::Up : Way::Down;
}

std::int16_t PadInput::wayKey(Way way)
{
    switch (way) {
    case Way::Up: return key::Up;
    case Way::Down: return key::Down;
    case Way::Left: return key::Left;
    case Way::Right: return key::Right;
    case Way::None: break;
    }
    return key::Unlisted;
}

std::int16_t PadInput::buttonKey(int button)
{
    switch (button) {
    case pad::Up: return key::Up;
    case pad::Down: return key::Down;
    case pad::Left: return key::Left;
    case pad::Right: return key::Right;
    case pad::Bottom: return key::Z;
    default: return key::Unlisted;
    }
}

void PadInput::startRepeat(int input, std::int16_t key, Duration now)
{
    repeating_ = input;
    repeatKey_ = key;
    nextRepeat_ = now + kRepeatDelay;
}

PadPresses PadInput::read(const PadReading& reading, Duration now)
{
    PadPresses out;
    // An axis that reports no number is at rest.
    const auto axis = [](double v) { return std::isfinite(v) ? v : 0.0; };
    const Way way = stickWay(axis(reading.stickX), axis(reading.stickY));

    // The key that repeats ends with its input's release (or the stick's turn).
    if (repeating_ == kStick ? way != stick_ : repeating_ != kNone && !(reading.buttons & pad::bit(repeating_)))
        repeating_ = kNone;
    if (repeating_ != kNone && now >= nextRepeat_) {
        out.keys.push_back(repeatKey_);
        nextRepeat_ += kRepeatInterval;
        if (nextRepeat_ <= now)
            nextRepeat_ = now + kRepeatInterval;
    }

    // As on a keyboard, each new press ends the repeat of the one before and
    // is the one that repeats, if any does.
    const std::uint32_t pressed = reading.buttons & ~held_;
    for (int button = 0; button < pad::kButtons; ++button) {
        if (!(pressed & pad::bit(button)))
            continue;
        const std::int16_t key = buttonKey(button);
        out.keys.push_back(key);
        if (repeats(button))
            startRepeat(button, key, now);
        else
            repeating_ = kNone;
        if (button == pad::Bottom || button == pad::Start)
            out.dismiss = true;
    }
    if (way != stick_ && way != Way::None) {
        out.keys.push_back(wayKey(way));
        startRepeat(kStick, wayKey(way), now);
    }

    held_ = reading.buttons;
    stick_ = way;
    return out;
}

} // namespace snoutsum::web
