#pragma once
// A stand-in for the window that keeps only what the checks need, in
// fixed-size arrays: cheap enough to look at after each of millions of
// events, and free of any test framework, so the fuzz targets and the soak
// test share it. It delivers through the same code as every host
// (HostBase), on a clock the caller moves.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/host_base.h"
#include "rules/game.h"
#include "tests/shared/own_scene.h"

namespace snoutsum::test {

// Slots 11..15, 21..25, 31..35 and 41..45: the twenty tiles, nothing else.
inline constexpr bool isTile(int i) { return i >= 11 && i <= 45 && i % 10 >= 1 && i % 10 <= 5; }

class LeanHost : private OwnScene, public HostBase {
public:
    LeanHost() : HostBase(ownScene) {}

    using HostBase::gate;

    // What the window shows: each tile's text (0 until written) and colour,
    // as created: the cursor's start place blue, every other tile black.
    std::array<char, 46> shown{};
    std::array<TileColour, 46> painted = createdColours();
    bool titleVisible = true;
    long calls = 0;    // every service call; a test resets it when it likes
    long messages = 0; // game-over messages shown
    std::string fault; // the first call no window could have taken, or ""

    // How the message behaves. Blocking, as Qt's exec() and MessageBoxW do:
    // every event is held back through the gate while whileOpen runs (a
    // nested event loop), and then it is dismissed. Returning at once, as a
    // browser's dialog may: the gate holds everything back until dismiss().
    bool messageReturnsAtOnce = false;
    std::function<void()> whileOpen;

    // Where draws come from; a fixed generator unless a test sets one.
    std::function<float()> draw;

    bool timer1() const { return ticker().running(TimerId::Timer1); }
    bool timer2() const { return ticker().running(TimerId::Timer2); }
    bool running(TimerId t) const { return ticker().running(t); }
    void dismiss() { messageDismissed(); }

    // The clock runs on to the timer's next tick, or `periods` ticks past
    // the last one as after a stall, and the host wakes as its own timer
    // would wake it. How many ticks the game got.
    int tick(TimerId t, int periods = 1)
    {
        if (!running(t))
            return 0;
        clock_ = *ticker().nextDue() + (periods - 1) * TickGrid::kPeriod;
        return wake();
    }

    void setKeyGate(bool open) override
    {
        ++calls;
        HostBase::setKeyGate(open);
    }
    void setTimerInterval(TimerId t, int ms) override
    {
        ++calls;
        HostBase::setTimerInterval(t, ms);
    }
    void setTileText(int i, const std::string& s) override
    {
        ++calls;
        if (!tile(i, "text"))
            return;
        if (s.size() != 1 || s[0] < '1' || s[0] > '4')
            note("tile " + std::to_string(i) + " given the text '" + s + "'");
        else
            shown[static_cast<std::size_t>(i)] = s[0];
    }
    void setTileColour(int i, TileColour c) override
    {
        ++calls;
        if (tile(i, "colour"))
            painted[static_cast<std::size_t>(i)] = c;
    }
    void setScoreText(const std::string&) override { ++calls; }
    void moveSprite(int, int) override { ++calls; }
    void setTitleVisible(bool visible) override
    {
        ++calls;
        titleVisible = visible;
    }
    void drawTitle() override { ++calls; }
    void seedRandom() override { ++calls; }
    float nextRandom() override
    {
        ++calls;
        if (draw)
            return draw();
        // A small fixed generator: 24 bits a draw, as the real source gives.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }

private:
    void scheduleWake(std::optional<Duration>) override {}
    void sceneChanged() override {}
    Duration now() const override { return clock_; }
    MessageEnd openMessage(const std::string&, const std::string&) override
    {
        ++calls;
        ++messages;
        if (messageReturnsAtOnce)
            return MessageEnd::Later;
        if (whileOpen)
            whileOpen();
        return MessageEnd::Dismissed;
    }

    static std::array<TileColour, 46> createdColours()
    {
        std::array<TileColour, 46> colours{};
        colours.fill(TileColour::Black);
        const int cursor = tileIndex(kCursorStartColumn, kCursorStartRow);
        colours[static_cast<std::size_t>(cursor)] = colours[static_cast<std::size_t>(cursor + 1)] =
            TileColour::Blue;
        return colours;
    }
    bool tile(int i, const char* what)
    {
        if (isTile(i))
            return true;
        note(std::string(what) + " for slot " + std::to_string(i) + ", which is no tile");
        return false;
    }
    void note(const std::string& s)
    {
        if (fault.empty())
            fault = s;
    }
    Duration clock_{};
    std::uint32_t state_ = 12345;
};

// The first broken rule that holds whatever order the handlers are called in
// (once Form_Load has dealt the board), or "" when they all hold.
inline std::string anyOrderViolation(const Game& g, const LeanHost& h)
{
    if (!h.fault.empty())
        return "host: " + h.fault;
    for (int i = 0; i < static_cast<int>(g.cells.size()); ++i) {
        const int v = g.cells[static_cast<std::size_t>(i)];
        if (isTile(i) && (v < 1 || v > 4))
            return "tile " + std::to_string(i) + " holds " + std::to_string(v);
        if (!isTile(i) && v != 0)
            return "slot " + std::to_string(i) + ", outside the board, holds " + std::to_string(v);
    }
    if (g.curcol < 1 || g.curcol > 4 || g.currow < 1 || g.currow > 4)
        return "cursor at column " + std::to_string(g.curcol) + ", row " + std::to_string(g.currow);
    if (!(g.pigy <= 144.0)) // NaN fails too
        return "pigy " + std::to_string(g.pigy) + " past the foot of the pole (above 144)";
    return {};
}

// A row adding up to 10, or 0.
inline int completeRow(const Game& g)
{
    for (int r = 1; r <= kRows; ++r)
        if (g.rowsum(r) == 10)
            return r;
    return 0;
}

// The first broken rule of those that hold when every event comes through
// a host's delivery, as the game meets it in play, or "". Checked phase by
// phase: the title, the climb, the slide-back and the game-over message.
inline std::string faithfulViolation(const Game& g, const LeanHost& h)
{
    std::string out = anyOrderViolation(g, h);
    if (!out.empty())
        return out;
    const auto n = [](int v) { return std::to_string(v); };
    const bool t1 = h.timer1(), t2 = h.timer2();
    const bool gate = h.gate().keyGateOpen(), message = h.gate().messageOpen();
    if (t1 && t2)
        return "both timers run";
    const bool sliding = t2;
    if (!sliding && (g.slidetick != 0 || g.slidelen != 0))
        return "slide counters " + n(g.slidetick) + "/" + n(g.slidelen) + " outside a slide";
    if (!(g.pigy >= 16.0) && !message)
        return "pigy " + std::to_string(g.pigy) + " past the top with no game-over message";

    // Every tile shows its value, but for a cleared row's red tiles, which
    // keep their old digits until the slide-back ends.
    for (int c = 1; c <= kColumns; ++c)
        for (int r = 1; r <= kRows; ++r) {
            const auto i = static_cast<std::size_t>(tileIndex(c, r));
            const bool keepsOldDigit = sliding && h.painted[i] == TileColour::Red;
            if (!keepsOldDigit && h.shown[i] != '0' + g.cells[i])
                return "tile " + n(tileIndex(c, r)) + " shows '" + std::string(1, h.shown[i]) + "' for " +
                       n(g.cells[i]);
        }

    if (g.started == 0) {
        if (!gate || t1 || t2 || !h.titleVisible)
            return "the title phase is not: gate open, timers stopped, title shown";
        if (const int r = completeRow(g))
            return "row " + n(r) + " adds up to 10 on the title screen";
    } else if (sliding) {
        if (gate || h.titleVisible)
            return "the slide-back is not: gate shut, title hidden";
        if (g.slidelen != 50 && g.slidelen != 100)
            return "slidelen " + n(g.slidelen);
        if (g.slidetick > g.slidelen)
            return "slidetick " + n(g.slidetick) + " past slidelen " + n(g.slidelen);
    } else if (t1 && message) {
        if (gate || h.titleVisible)
            return "the game-over message is not: gate shut, title hidden";
    } else if (t1) {
        if (!gate || h.titleVisible)
            return "the climb is not: gate open, title hidden";
        if (const int r = completeRow(g))
            return "row " + n(r) + " adds up to 10 while keys reach the climbing game";
        const int top = tileIndex(g.curcol, g.currow);
        for (int c = 1; c <= kColumns; ++c)
            for (int r = 1; r <= kRows; ++r) {
                const int i = tileIndex(c, r);
                const TileColour want = i == top || i == top + 1 ? TileColour::Blue : TileColour::Black;
                if (h.painted[static_cast<std::size_t>(i)] != want)
                    return "tile " + n(i) + " has the wrong colour in the climb";
            }
    } else {
        return "no phase: started " + n(g.started) + ", both timers stopped";
    }
    return {};
}

} // namespace snoutsum::test
