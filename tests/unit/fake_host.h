#pragma once
// A stand-in for the window: remembers what the rules last asked for, logs
// every operation in order, and lets a test drive the game event by event
// through the delivery every real host uses (HostBase), on a clock the test
// moves.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/clock_random.h"
#include "host/host_base.h"
#include "rules/game.h"
#include "tests/shared/own_scene.h"

namespace snoutsum::test {

inline const char* colourName(TileColour c)
{
    switch (c) {
    case TileColour::Black: return "black";
    case TileColour::Blue: return "blue";
    case TileColour::Red: return "red";
    }
    return "?";
}

// Log entries in order, and one run of them followed by another.
using Lines = std::vector<std::string>;

inline Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A board's values, rows top to bottom ("1234" per row).
using Rows = std::array<const char*, 5>;

inline std::array<std::string, 5> rowStrings(const Rows& rows)
{
    std::array<std::string, 5> out;
    for (int r = 0; r < 5; ++r)
        out[r] = rows[r];
    return out;
}

// Boards for a Z with the cursor at its reset place, column 3, rows 4 and 5.
// On the first, Z makes row 4 add up to 10 (1 2 3 3 -> 1 2 4 3) and row 5 add
// up to 6. On the second, rows 4 and 5 add up to 9 and 11 with the bottom
// cursor value 1 above the top one, so Z completes both.
inline const Rows kOneRowClear{"1111", "2222", "1111", "1233", "1141"};
inline const Rows kTwoRowClear{"1111", "2222", "1111", "1233", "2243"};

// The log of a deal whose draws yield `dealt`: one draw, then that tile's
// text, column by column.
inline Lines dealLog(const Rows& dealt)
{
    Lines log;
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r) {
            log.push_back("random");
            log.push_back("text " + std::to_string(tileIndex(c, r)) + " " + dealt[r - 1][c - 1]);
        }
    return log;
}

class FakeHost : private test::OwnScene, public HostBase {
public:
    using HostBase::gate;
    using HostBase::ticker;

    // Current look of the window.
    bool titleVisible = true;
    std::map<int, std::string> text;
    std::map<int, TileColour> colour;
    std::string scoreText = "0";
    int spriteLeft = 140;
    int spriteTop = 144;
    int titleDrawings = 0;
    std::vector<std::string> messages; // "title: prompt"
    // Runs inside the message, after it is recorded: the moment the modal
    // message is open, for a test to look at the game then.
    std::function<void()> onMessage;

    // Every operation, in the order the rules made it.
    std::vector<std::string> log;

    // Draws handed out before falling back to a fixed-seed generator.
    std::deque<float> script;
    int draws = 0;

    // The monotonic clock, which only a test moves, and the wake-up the host
    // was last asked for.
    Duration clock{};
    std::optional<Duration> wakeAt;

    FakeHost() : HostBase(ownScene)
    {
        // The window as it is created, before Form_Load: the cursor's reset
        // place is blue, everything else black, the gate open.
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 5; ++r)
                colour[tileIndex(c, r)] = TileColour::Black;
        colour[34] = colour[35] = TileColour::Blue;
    }

    bool gateOpen() const { return gate().keyGateOpen(); }
    bool running(TimerId t) const { return ticker().running(t); }

    // The clock runs on to the next tick of the timer, if it runs, and the
    // host wakes as its own timer would wake it. Whether the game got a tick.
    bool tick(TimerId t)
    {
        if (!running(t))
            return false;
        clock = *ticker().nextDue();
        return wake() > 0;
    }

    void setKeyGate(bool open) override
    {
        HostBase::setKeyGate(open);
        log.push_back(open ? "gate open" : "gate shut");
    }
    void setTimerInterval(TimerId t, int ms) override
    {
        HostBase::setTimerInterval(t, ms);
        log.push_back(std::string(t == TimerId::Timer1 ? "Timer1 " : "Timer2 ") + std::to_string(ms));
    }
    void setTileText(int i, const std::string& s) override
    {
        text[i] = s;
        log.push_back("text " + std::to_string(i) + " " + s);
    }
    void setTileColour(int i, TileColour c) override
    {
        colour[i] = c;
        log.push_back("colour " + std::to_string(i) + " " + colourName(c));
    }
    void setScoreText(const std::string& s) override
    {
        scoreText = s;
        log.push_back("score " + s);
    }
    void moveSprite(int left, int top) override
    {
        spriteLeft = left;
        spriteTop = top;
        log.push_back("sprite " + std::to_string(left) + " " + std::to_string(top));
    }
    void setTitleVisible(bool visible) override
    {
        titleVisible = visible;
        log.push_back(visible ? "title shown" : "title hidden");
    }
    void drawTitle() override
    {
        ++titleDrawings;
        log.push_back("draw title");
    }
    void seedRandom() override { log.push_back("seed"); }
    float nextRandom() override
    {
        ++draws;
        log.push_back("random");
        if (!script.empty()) {
            const float x = script.front();
            script.pop_front();
            return x;
        }
        return unitFromBits(static_cast<std::uint32_t>(engine_()));
    }

    // A draw that makes floor(4x) + 1 equal v.
    static float drawFor(int v) { return (static_cast<float>(v) - 1.0f) / 4.0f + 0.125f; }

private:
    void scheduleWake(std::optional<Duration> due) override { wakeAt = due; }
    void sceneChanged() override {}
    Duration now() const override { return clock; }
    MessageEnd openMessage(const std::string& prompt, const std::string& title) override
    {
        messages.push_back(title + ": " + prompt);
        log.push_back("message " + title + ": " + prompt);
        if (onMessage)
            onMessage();
        return MessageEnd::Dismissed;
    }

    std::mt19937 engine_{12345};
};

// A game and its fake window, driven like the real event loop would.
struct Rig {
    FakeHost host;
    Game game{host};

    Rig() { host.bind(game); }

    // A key press, as the window hands it over; whether the game got it.
    bool press(std::int16_t code, int shift = 0) { return host.keyPressed(code, shift); }
    // The next tick of the timer, if it runs; whether the game got it.
    bool tick(TimerId t) { return host.tick(t); }
    // Log entries made from here on.
    std::size_t mark() const { return host.log.size(); }
    std::vector<std::string> since(std::size_t m) const
    {
        return {host.log.begin() + static_cast<std::ptrdiff_t>(m), host.log.end()};
    }
    // Puts values 1..4 on the board, row by row from the top ("1234" per row).
    void setBoard(const Rows& rows)
    {
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 4; ++c)
                game.cells[tileIndex(c, r)] = rows[r - 1][c - 1] - '0';
    }
    // Makes every tile show its slot, as the rules would have written it (no log entry).
    void showBoard()
    {
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 5; ++r)
                host.text[tileIndex(c, r)] = std::to_string(game.cells[tileIndex(c, r)]);
    }
    // Queues draws that give these tile values, in this order.
    void scriptValues(std::initializer_list<int> values)
    {
        for (int v : values)
            host.script.push_back(FakeHost::drawFor(v));
    }
    // Queues the 20 draws of a deal that yields this board: rows given top to
    // bottom ("1234" per row), drawn column by column as the deal draws them.
    void scriptDeal(const Rows& rows)
    {
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 5; ++r)
                host.script.push_back(FakeHost::drawFor(rows[r - 1][c - 1] - '0'));
    }
    // The board and what its tiles show, rows top to bottom ("1234" per row).
    std::array<std::string, 5> boardRows() const
    {
        std::array<std::string, 5> out;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 4; ++c)
                out[r - 1] += std::to_string(game.cells[tileIndex(c, r)]);
        return out;
    }
    std::array<std::string, 5> shownRows() const
    {
        std::array<std::string, 5> out;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 4; ++c) {
                const auto it = host.text.find(tileIndex(c, r));
                out[r - 1] += it == host.text.end() ? "?" : it->second;
            }
        return out;
    }
    // Start-up and the first key: the climbing phase with the cursor at 3, 4.
    void startPlay()
    {
        game.Form_Load();
        press(32);
    }
};

// Colours as painted: the listed tiles in their colour, every other tile black.
inline void expectColours(FakeHost& h, const std::map<int, TileColour>& special)
{
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r) {
            const int i = tileIndex(c, r);
            const auto it = special.find(i);
            const TileColour want = it == special.end() ? TileColour::Black : it->second;
            EXPECT_STREQ(colourName(h.colour[i]), colourName(want)) << "tile " << i;
        }
}

// Colours as a repaint leaves them: the two cursor tiles blue, the rest black.
inline void expectCursorColours(FakeHost& h, int col, int row)
{
    const int top = tileIndex(col, row);
    expectColours(h, {{top, TileColour::Blue}, {top + 1, TileColour::Blue}});
}

// The fields every reset puts back to their start values.
inline void expectStartValues(const Game& g)
{
    EXPECT_EQ(g.pigy, 144.0);
    EXPECT_EQ(g.points, 0);
    EXPECT_EQ(g.curcol, 3);
    EXPECT_EQ(g.currow, 4);
    EXPECT_EQ(g.slidetick, 0);
    EXPECT_EQ(g.slidelen, 0);
    EXPECT_EQ(g.started, 0);
}

} // namespace snoutsum::test
