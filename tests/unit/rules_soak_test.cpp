// Ten thousand whole games, one after another on one game object, with random
// keys and ticks delivered as a host delivers them: every rule of every
// phase checked after every event, and nothing allowed to grow from game to
// game.
// Its own program, because it counts the live heap bytes of the whole run.

#include <gtest/gtest.h>

#include <malloc.h>

// The size the allocator really gave a block: glibc and the Windows C runtime
// each have their own call for it.
#ifdef _WIN32
#define usableSize _msize
#else
#define usableSize malloc_usable_size
#endif

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>
#include <random>
#include <string>

#include "host/clock_random.h"
#include "tests/fuzz/lean_host.h"

// Live heap bytes of the whole program, as the allocator counts them. The
// count after each game must equal the count after the first: a game that
// leaves anything behind, or a container that keeps growing (one block, ever
// larger), shows up here long before memory runs out.
static std::atomic<long> liveBytes{0};

// Each out of line, so that no compiler sees the malloc() and free() inside
// through a new-expression and takes them for a mismatched pair.
[[gnu::noinline]] void* operator new(std::size_t n)
{
    void* p = std::malloc(n == 0 ? 1 : n);
    if (!p)
        throw std::bad_alloc();
    liveBytes += static_cast<long>(usableSize(p));
    return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    if (p) {
        liveBytes -= static_cast<long>(usableSize(p));
        std::free(p);
    }
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

using namespace snoutsum;
using namespace snoutsum::test;

namespace {

// The most host calls one event can cause: the last tick of a slide shows all
// twenty tiles and paints each with the two cursor tiles after it (20 x 4),
// takes back up to five free points (5), and shuts the gate, moves the pig,
// opens the gate and swaps the timers (5).
constexpr long kMostCallsPerEvent = 90;
// A game at score 0 is 1281 climb ticks, and here keys come as one climbing
// event in five, so about 1600 events. Every point makes the climb faster, so
// a game of random keys ten times that long would mean the pig had stopped
// climbing.
constexpr long kMostEventsPerGame = 10 * 1281 * 5 / 4;

} // namespace

TEST(Soak, TenThousandGamesKeepTheRulesAndGrowNothing)
{
    constexpr int kGames = 10000;
    std::mt19937 choose(20261212);
    std::mt19937 deal(747796405);

    LeanHost host;
    Game game{host};
    host.bind(game);
    host.draw = [&deal] { return unitFromBits(static_cast<std::uint32_t>(deal())); };
    game.Form_Load();
    ASSERT_EQ(faithfulViolation(game, host), "");

    const std::int16_t others[] = {key::Space, key::Return, 65, key::Shift, key::Escape, key::Unlisted};
    const std::int16_t arrows[] = {key::Left, key::Up, key::Right, key::Down};
    long liveAfterFirst = 0;
    long events = 0, gameEvents = 0, longestGame = 0, busiestEvent = 0;
    int gamesWithPoints = 0, bestScore = 0, score = 0, doubleClears = 0;

    for (int games = 0; games < kGames;) {
        const long callsBefore = host.calls;
        const long messagesBefore = host.messages;
        if (host.timer2()) {
            ASSERT_EQ(host.tick(TimerId::Timer2), 1) << "a running slide timer must tick";
        } else if (!host.timer1() || choose() % 5 == 0) {
            // A key, one climb event in five: mostly Z and arrows so rows clear.
            const unsigned pick = choose() % 10;
            const std::int16_t code = pick < 5 ? key::Z : pick < 9 ? arrows[choose() % 4] : others[choose() % 6];
            ASSERT_TRUE(host.keyPressed(code, 0)) << "the gate is shut outside a slide";
            ASSERT_LE(game.points, score + 2) << "one swap cleared more than the two rows through the cursor";
            doubleClears += game.points == score + 2;
            score = game.points;
        } else {
            ASSERT_EQ(host.tick(TimerId::Timer1), 1);
        }
        ++events;
        ++gameEvents;
        busiestEvent = std::max(busiestEvent, host.calls - callsBefore);
        const std::string v = faithfulViolation(game, host);
        ASSERT_EQ(v, "") << "after event " << gameEvents << " of game " << games + 1;

        if (host.messages != messagesBefore) {
            // Game over, and the title screen with a new deal is back.
            ASSERT_EQ(host.messages, messagesBefore + 1);
            ASSERT_EQ(game.started, 0);
            ASSERT_EQ(game.points, 0);
            ++games;
            gamesWithPoints += score > 0;
            bestScore = std::max(bestScore, score);
            score = 0;
            longestGame = std::max(longestGame, gameEvents);
            ASSERT_LE(gameEvents, kMostEventsPerGame) << "game " << games;
            gameEvents = 0;
            if (games == 1)
                liveAfterFirst = liveBytes.load();
            ASSERT_EQ(liveBytes.load(), liveAfterFirst) << "heap grew during game " << games;
        }
    }

    EXPECT_LE(busiestEvent, kMostCallsPerEvent);
    // The run was not vacuous: rows cleared in most games, so the slide ran.
    EXPECT_GT(gamesWithPoints, kGames / 2);
    EXPECT_GE(bestScore, 5);
    EXPECT_GT(doubleClears, 0) << "no swap cleared two rows at once";
    std::cout << "[          ] " << kGames << " games, " << events << " events, longest game " << longestGame
              << " events, busiest event " << busiestEvent << " host calls, " << gamesWithPoints
              << " games with points, " << doubleClears << " double clears, best score " << bestScore << "\n";
}
