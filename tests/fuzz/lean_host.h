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

namespace snoutsum::test {

// Slots 11..15, 21..25, 31..35 and 41..45: the twenty tiles, nothing else.
inline constexpr bool isTile(int i) { return i >= 11 && i <= 45 && i % 10 >= 1 && i % 10 <= 5; }

class LeanHost : public HostBase {
public:
    using HostBase::gate;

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
        tile(i, "text");
        if (s.size() != 1 || s[0] < '1' || s[0] > '4')
            note("tile " + std::to_string(i) + " given the text '" + s + "'");
    }
    void setTileColour(int i, TileColour) override
    {
        ++calls;
        tile(i, "colour");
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

    void tile(int i, const char* what)
    {
        if (!isTile(i))
            note(std::string(what) + " for slot " + std::to_string(i) + ", which is no tile");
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

// The climbing phase as a player meets it: keys get through and the pig climbs.
inline bool climbing(const LeanHost& h) { return h.timer1() && h.gate().keyGateOpen() && !h.gate().messageOpen(); }

// Those, and what holds when every event comes through the gate as a host
// delivers it.
inline std::string faithfulViolation(const Game& g, const LeanHost& h)
{
    std::string out = anyOrderViolation(g, h);
    if (!out.empty())
        return out;
    if (h.timer1() && h.timer2())
        return "both timers run";
    if (climbing(h)) {
        if (const int r = completeRow(g))
            return "row " + std::to_string(r) + " adds up to 10 while keys reach the climbing game";
    }
    return {};
}

} // namespace snoutsum::test
