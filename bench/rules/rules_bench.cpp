// How fast the game rules run on their own, through a host that does nothing:
// each handler in the state a player meets it in, and whole games of random
// keys delivered through the event gate as a window delivers them. Drawing,
// the window and the real hosts' timers are left out, so what is timed is the
// rules' own work and the calls they make on the host.
//
// Usage: snoutsum_rules_bench [--quick] [--scale F]
//   --quick    a tenth of the batches and games, for a check that all runs
//   --scale F  F times as many batches and games (on top of --quick)
//
// Output: one figure a line, a keyword first, then key=value fields separated
// by single spaces. Lines starting with '#' are notes for a person.
//
//   handler NAME median_ns=X p99_ns=X calls=N batch=B
//     Reading the clock costs about as much as a short handler, so B calls in
//     a row are timed as one and the time divided by B. median_ns and p99_ns
//     are the median and the 99th percentile of those per-call averages, in
//     nanoseconds; calls is how many calls were timed in all. NAME is the
//     handler and the path it takes:
//       Form_Load               the deal, at start-up and after game over
//       Form_KeyDown_arrow      an arrow during the climb that moves the cursor
//       Form_KeyDown_Z_swap     Z swapping two different tiles, no row made
//       Form_KeyDown_Z_row      Z that completes a row: the row is dealt
//                               again and the slide begins
//       Timer1_Timer_climb      a climb tick
//       Timer1_Timer_game_over  the climb tick that ends the game: the
//                               message, then a new deal
//       Timer2_Timer_slide      a slide-back tick
//       Timer2_Timer_slide_end  the last slide tick: the board shown again
//                               and the climb restarted
//
//   games per_second=X events_per_second=X games=N events=N rounds=R
//     Whole games from the deal to game over, keys and deals from fixed
//     seeds: the figures of the median round of R (by games per second);
//     games and events are the totals of all rounds, events counting the key
//     presses and ticks the gate let through.
//
//   checksum value=HEX
//     Folded from the state every batch and game left behind, so the work
//     cannot be optimised away; one build with the same options prints the
//     same value on every run.
//
//   run seconds=X mode=full|quick scale=F
//
// A path that did not go as planned (a climb that ended the game, a Z that
// made no row) is reported on stderr and the program exits with status 1.

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/clock_random.h"
#include "host/event_gate.h"
#include "host/host_services.h"
#include "host/virtual_keys.h"
#include "rules/game.h"

using namespace snoutsum;

namespace {

using Clock = std::chrono::steady_clock;

// Tells the optimiser that `value` is read and memory may have changed, at
// no cost at run time: no call, however repetitive, can be dropped or merged.
template <class T> void keep(const T& value)
{
#if defined(__GNUC__) || defined(__clang__)
    __asm__ volatile("" : : "m"(value) : "memory");
#else
    static const void* volatile sink;
    sink = &value;
    std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

// Everything the program computes ends up here and is printed.
std::uint64_t checksum = 14695981039346656037ull;

void fold(std::uint64_t v)
{
    for (int i = 0; i < 8; ++i) {
        checksum ^= (v >> (8 * i)) & 0xff;
        checksum *= 1099511628211ull;
    }
}

void fold(const Game& g)
{
    fold(std::bit_cast<std::uint64_t>(g.pigy));
    fold(static_cast<std::uint64_t>(g.points));
    fold(static_cast<std::uint64_t>(g.curcol * 100 + g.currow));
    fold(static_cast<std::uint64_t>(g.slidetick) << 32 | static_cast<std::uint32_t>(g.slidelen));
    fold(static_cast<std::uint64_t>(g.started));
    std::uint64_t cells = 0;
    for (int v : g.cells)
        cells = cells * 5 + static_cast<std::uint64_t>(v);
    fold(cells);
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "snoutsum_rules_bench: %s\n", what.c_str());
    std::exit(1);
}

void expect(bool ok, const char* what)
{
    if (!ok)
        fail(what);
}

// The least a host can do. The gate must follow the key gate, the timers and
// the message, or no event would reach the game as a window delivers it, and
// the draws come from a small fixed generator instead of the real source, so
// that reseeding costs nothing and every run deals alike.
class QuietHost final : public HostServices {
public:
    explicit QuietHost(std::uint32_t seed) : state_(seed) {}

    EventGate gate;
    long messages = 0; // game-over messages: the whole-game run counts games by them

    void setKeyGate(bool open) override { gate.setKeyGate(open); }
    void setTimerInterval(TimerId timer, int milliseconds) override
    {
        gate.setTimerRunning(timer, milliseconds != 0);
    }
    void setTileText(int, const std::string&) override {}
    void setTileColour(int, TileColour) override {}
    void setScoreText(const std::string&) override {}
    void moveSprite(int, int) override {}
    void setTitleVisible(bool) override {}
    void drawTitle() override {}
    // Dismissed as soon as shown, with every event held back meanwhile.
    void showMessage(const std::string&, const std::string&) override
    {
        ++messages;
        gate.setMessageOpen(true);
        gate.setMessageOpen(false);
    }
    void seedRandom() override {}
    float nextRandom() override
    {
        state_ = state_ * 1664525u + 1013904223u;
        return unitFromBits(state_ >> (32 - kRandomBits)); // the top bits are the best mixed
    }

private:
    std::uint32_t state_;
};

// A game and its host, bound as start-up binds them and dealt.
struct Table {
    explicit Table(std::uint32_t seed) : host(seed)
    {
        host.gate.bind(game);
        game.Form_Load();
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    bool key(std::int16_t code) { return host.gate.deliverKey(code, 0); }
    bool tick(TimerId timer) { return host.gate.deliverTick(timer); }

    QuietHost host;
    Game game{host};
};

// The game's state, to put a game back where a measured call starts from.
struct Position {
    double pigy;
    int points, curcol, currow;
    decltype(Game::cells) cells;
    int hold, slidetick, slidelen, started;

    static Position of(const Game& g)
    {
        return {g.pigy, g.points, g.curcol, g.currow, g.cells, g.hold, g.slidetick, g.slidelen, g.started};
    }
    void restore(Game& g) const
    {
        g.pigy = pigy;
        g.points = points;
        g.curcol = curcol;
        g.currow = currow;
        g.cells = cells;
        g.hold = hold;
        g.slidetick = slidetick;
        g.slidelen = slidelen;
        g.started = started;
    }
};

// Where a Z would swap two different tiles and complete a row (or, with
// completes false, complete none): column and top row of the cursor.
std::optional<std::pair<int, int>> findSwap(const Game& g, bool completes)
{
    for (int c = 1; c <= kColumns; ++c) {
        for (int r = 1; r < kRows; ++r) {
            Game trial = g;
            const auto top = static_cast<std::size_t>(tileIndex(c, r));
            if (trial.cells[top] == trial.cells[top + 1])
                continue;
            std::swap(trial.cells[top], trial.cells[top + 1]);
            const bool made = trial.rowsum(r) == Game::kTarget || trial.rowsum(r + 1) == Game::kTarget;
            if (made == completes)
                return std::pair{c, r};
        }
    }
    return std::nullopt;
}

// Walks the cursor there with arrow keys, as a player would.
void moveCursor(Table& t, int column, int row)
{
    while (t.game.curcol != column)
        expect(t.key(t.game.curcol > column ? key::Left : key::Right), "an arrow was held back");
    while (t.game.currow != row)
        expect(t.key(t.game.currow > row ? key::Up : key::Down), "an arrow was held back");
}

// A game on its way up with the cursor where Z swaps two tiles and, as asked,
// completes a row or none. Deals again until one deal has such a place.
void setUpSwap(Table& t, bool completes)
{
    for (int deal = 0; deal < 1000; ++deal) {
        if (deal > 0)
            t.game.Form_Load();
        expect(t.key(key::Space), "the key leaving the title was held back");
        for (int i = 0; i < 100; ++i)
            expect(t.tick(TimerId::Timer1), "a climb tick was held back");
        if (const auto at = findSwap(t.game, completes)) {
            moveCursor(t, at->first, at->second);
            return;
        }
        // Back to the title, as the end of a game leaves it.
        t.host.setTimerInterval(TimerId::Timer1, 0);
    }
    fail("no deal had the swap looked for");
}

struct Timing {
    std::vector<double> perCall; // ns, one a batch
    long calls = 0;
    int batch = 0;
};

// Times `batches` batches of `batch` calls, after a few untimed ones to warm
// the caches and the branch predictors. prepare() runs before each batch and
// is not timed; call(i) is the i-th call of a batch.
template <class Prepare, class Call> Timing timeBatches(int batches, int batch, Prepare prepare, Call call)
{
    Timing t;
    t.batch = batch;
    t.perCall.reserve(static_cast<std::size_t>(batches));
    const int warmUp = std::max(2, batches / 20);
    for (int b = -warmUp; b < batches; ++b) {
        prepare();
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i)
            call(i);
        const auto end = Clock::now();
        if (b < 0)
            continue;
        t.perCall.push_back(std::chrono::duration<double, std::nano>(end - start).count() / batch);
        t.calls += batch;
    }
    return t;
}

void report(const char* name, Timing t)
{
    auto& v = t.perCall;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    const double p99 = v[std::clamp<std::size_t>(rank, 1, n) - 1];
    std::printf("handler %s median_ns=%.1f p99_ns=%.1f calls=%ld batch=%d\n", name, median, p99, t.calls, t.batch);
    std::fflush(stdout);
}

// Calls that leave the game where the next one can start from take batches
// of this many, on one game, as a window calls them.
constexpr int kBatch = 1000;
// Calls that leave a different state behind (a row cleared, the game over)
// are made once each on this many games, each put in place beforehand: few
// enough that all of them stay in the nearest caches.
constexpr int kOneShotBatch = 100;

// One call each on `games` games put at `from`; check() sees each game after
// its call, before it is put back.
template <class Call, class Check>
Timing timeOneShot(int batches, std::deque<Game>& games, const Position& from, Call call, Check check)
{
    std::vector<Game*> at;
    for (Game& g : games)
        at.push_back(&g);
    bool first = true;
    return timeBatches(
        batches, static_cast<int>(at.size()),
        [&] {
            for (Game* g : at) {
                if (!first) {
                    check(*g);
                    fold(*g);
                }
                from.restore(*g);
            }
            first = false;
        },
        [&](int i) {
            Game& g = *at[static_cast<std::size_t>(i)];
            call(static_cast<EventSink&>(g));
            keep(g);
        });
}

struct Round {
    double seconds = 0;
    long games = 0;
    long events = 0;
};

// Plays whole games one after another with random keys, delivered through the
// gate the way a host does: the slide's ticks while it runs, otherwise a key
// (one climbing event in five, mostly Z and arrows so rows clear) or a climb
// tick.
Round playGames(Table& t, std::mt19937& choose, long games)
{
    static constexpr std::int16_t others[] = {key::Space, key::Return, 65, key::Shift, key::Escape, key::Unlisted};
    static constexpr std::int16_t arrows[] = {key::Left, key::Up, key::Right, key::Down};
    Round round;
    int score = 0;
    const auto start = Clock::now();
    while (round.games < games) {
        const long messages = t.host.messages;
        bool delivered;
        if (t.host.gate.timerRunning(TimerId::Timer2)) {
            delivered = t.tick(TimerId::Timer2);
        } else if (!t.host.gate.timerRunning(TimerId::Timer1) || choose() % 5 == 0) {
            const unsigned pick = choose() % 10;
            const std::int16_t code = pick < 5 ? key::Z : pick < 9 ? arrows[choose() % 4] : others[choose() % 6];
            delivered = t.key(code);
            score = t.game.points;
        } else {
            delivered = t.tick(TimerId::Timer1);
        }
        round.events += delivered;
        if (t.host.messages != messages) {
            ++round.games;
            fold(static_cast<std::uint64_t>(score));
            score = 0;
        }
    }
    round.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    fold(static_cast<std::uint64_t>(round.events));
    fold(t.game);
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    const auto runStart = Clock::now();
    bool quick = false;
    double scale = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            char* end = nullptr;
            scale = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(scale > 0) || scale > 1000)
                fail(std::string("--scale wants a number above 0, not '") + argv[i] + "'");
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--scale F]\n", argv[0]);
            return 2;
        }
    }
    const double size = scale * (quick ? 0.1 : 1.0);
    const int batches = std::max(20, static_cast<int>(std::lround(3000 * size)));
    const long gamesPerRound = std::max(10L, std::lround(20000 * size));
    const int rounds = quick ? 3 : 5;

    std::printf("# handler times: each batch of `batch` calls is timed as one and divided by `batch`;\n"
                "# median_ns and p99_ns are over those per-call averages, in nanoseconds per call.\n"
                "# Handlers are called directly on a game whose host does nothing; whole games are\n"
                "# played through the event gate with fixed seeds.\n");
    std::fflush(stdout);

    // The states the handlers are timed in, reached by play from fixed seeds.
    Table climbing(0x5eed0001u); // just past the title, at the foot of the pole
    expect(climbing.key(key::Space), "the key leaving the title was held back");
    const Position atFoot = Position::of(climbing.game);

    Table swapping(0x5eed0002u); // Z here swaps two tiles and makes no row
    setUpSwap(swapping, false);

    Table clearing(0x5eed0003u); // Z here completes a row
    setUpSwap(clearing, true);
    const Position beforeRow = Position::of(clearing.game);
    expect(clearing.key(key::Z) && clearing.game.points == beforeRow.points + 1, "the Z made no row");
    const Position sliding = Position::of(clearing.game);
    while (clearing.game.slidetick < clearing.game.slidelen)
        expect(clearing.tick(TimerId::Timer2), "a slide tick was held back");
    const Position slideEnd = Position::of(clearing.game);

    Table ending(0x5eed0004u); // the next climb tick ends the game
    expect(ending.key(key::Space), "the key leaving the title was held back");
    std::optional<Position> lastTick;
    for (long ticks = 0; !lastTick; ++ticks) {
        const Position before = Position::of(ending.game);
        expect(ending.tick(TimerId::Timer1), "a climb tick was held back");
        if (ending.host.messages != 0)
            lastTick = before;
        expect(ticks < 100000, "the climb never ended");
    }

    // The games the handlers are timed on share one host that does nothing;
    // the gate is not involved.
    QuietHost host(0x5eed0005u);
    Game game{host};
    EventSink& sink = game;

    report("Form_Load", timeBatches(
                            batches, kBatch, [&] { fold(game); },
                            [&](int) {
                                sink.Form_Load();
                                keep(game);
                            }));

    // Left and right in turn from the third column: every press moves the cursor.
    report("Form_KeyDown_arrow", timeBatches(
                                     batches, kBatch,
                                     [&] {
                                         fold(game);
                                         atFoot.restore(game);
                                     },
                                     [&](int i) {
                                         std::int16_t code = i % 2 ? key::Right : key::Left;
                                         sink.Form_KeyDown(code, 0);
                                         keep(game);
                                     }));
    expect(atFoot.curcol == 3, "the arrows were meant to start from the third column");

    // A second Z swaps the same tiles back, and neither board has a row of ten.
    const Position swapAt = Position::of(swapping.game);
    swapAt.restore(game);
    report("Form_KeyDown_Z_swap", timeBatches(
                                      batches, kBatch,
                                      [&] {
                                          expect(game.points == swapAt.points, "a Z meant to swap made a row");
                                          fold(game);
                                          swapAt.restore(game);
                                      },
                                      [&](int) {
                                          std::int16_t code = key::Z;
                                          sink.Form_KeyDown(code, 0);
                                          keep(game);
                                      }));
    expect(game.points == swapAt.points, "a Z meant to swap made a row");

    std::deque<Game> games;
    for (int i = 0; i < kOneShotBatch; ++i)
        games.emplace_back(host);

    report("Form_KeyDown_Z_row",
           timeOneShot(
               batches, games, beforeRow,
               [](EventSink& s) {
                   std::int16_t code = key::Z;
                   s.Form_KeyDown(code, 0);
               },
               [&](const Game& g) { expect(g.points == beforeRow.points + 1, "the Z made no row"); }));

    // From the foot of the pole at score 0 a batch climbs 100 of its 128 pixels.
    atFoot.restore(game);
    report("Timer1_Timer_climb", timeBatches(
                                     batches, kBatch,
                                     [&] {
                                         expect(game.started == 1, "a climb tick ended the game");
                                         fold(game);
                                         atFoot.restore(game);
                                     },
                                     [&](int) {
                                         sink.Timer1_Timer();
                                         keep(game);
                                     }));
    expect(game.started == 1, "a climb tick ended the game");

    report("Timer1_Timer_game_over", timeOneShot(
                                         batches, games, *lastTick, [](EventSink& s) { s.Timer1_Timer(); },
                                         [](const Game& g) { expect(g.started == 0, "the game went on"); }));

    // The slide a cleared row starts, begun again whenever it would end.
    sliding.restore(game);
    report("Timer2_Timer_slide", timeBatches(
                                     batches, kBatch,
                                     [&] {
                                         expect(game.slidelen == sliding.slidelen, "a slide tick ended the slide");
                                         fold(game);
                                         sliding.restore(game);
                                     },
                                     [&](int) {
                                         if (game.slidetick == sliding.slidelen) {
                                             game.slidetick = 0;
                                             game.pigy = sliding.pigy;
                                         }
                                         sink.Timer2_Timer();
                                         keep(game);
                                     }));

    report("Timer2_Timer_slide_end", timeOneShot(
                                         batches, games, slideEnd, [](EventSink& s) { s.Timer2_Timer(); },
                                         [](const Game& g) { expect(g.slidelen == 0, "the slide went on"); }));

    // Whole games, on a table of their own.
    Table playing(0x5eed0006u);
    std::mt19937 choose(20261212);
    playGames(playing, choose, std::max(1L, gamesPerRound / 10)); // warm-up, not reported
    std::vector<Round> played;
    long totalGames = 0, totalEvents = 0;
    for (int r = 0; r < rounds; ++r) {
        played.push_back(playGames(playing, choose, gamesPerRound));
        totalGames += played.back().games;
        totalEvents += played.back().events;
    }
    std::sort(played.begin(), played.end(), [](const Round& a, const Round& b) { return a.seconds < b.seconds; });
    const Round& median = played[played.size() / 2];
    std::printf("games per_second=%.1f events_per_second=%.0f games=%ld events=%ld rounds=%d\n",
                static_cast<double>(median.games) / median.seconds,
                static_cast<double>(median.events) / median.seconds, totalGames, totalEvents, rounds);

    std::printf("checksum value=%016llx\n", static_cast<unsigned long long>(checksum));
    std::printf("run seconds=%.2f mode=%s scale=%g\n",
                std::chrono::duration<double>(Clock::now() - runStart).count(), quick ? "quick" : "full", scale);
    return 0;
}
