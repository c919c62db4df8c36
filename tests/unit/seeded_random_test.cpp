// The random source in a seeded run (--seed) and in its everyday clock mode.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "host/clock_random.h"

using namespace snoutsum;

namespace {

// A draw as the 24-bit number it was made from.
std::uint32_t bits(float draw) { return static_cast<std::uint32_t>(draw * 16777216.0f); }

// Each game's draws, after the seed() that starts it, from a copy of the
// source as it is.
std::vector<std::vector<std::uint32_t>> run(ClockRandom source, int games, int draws)
{
    std::vector<std::vector<std::uint32_t>> out;
    for (int g = 0; g < games; ++g) {
        source.seed();
        out.emplace_back();
        for (int d = 0; d < draws; ++d)
            out.back().push_back(bits(source.next()));
    }
    return out;
}

struct KnownRun {
    std::uint32_t firstSeed;
    std::array<std::uint32_t, 3> gameSeeds;
    std::array<std::array<std::uint32_t, 3>, 3> firstDraws; // per game
};

// Worked out apart from this code, by a transcription of the MT19937
// reference implementation (its init_genrand seeding) that gives the
// published 3499211612 first and 4123659995 ten-thousandth for seed 5489,
// and the step between games as the README states it. A seed shared between
// players must deal these very games in every build, so any change to the
// generator, the seeding or the bits taken shows here.
const KnownRun kKnownRuns[] = {
    {5489,
     {5489, 1557068522, 3536091255},
     {{{13668795, 2272926, 15196666}, {8117047, 6822646, 1980686}, {6526662, 828132, 16053418}}}},
    {0,
     {0, 2891336453, 1192405134},
     {{{9207562, 9946282, 11998886}, {1962879, 6442206, 15810989}, {3241973, 5820802, 15178063}}}},
    {4294967295,
     {4294967295, 2143540048, 1285874325},
     {{{1637993, 1872449, 15307244}, {15690397, 9084115, 65421}, {7269553, 7573604, 12773489}}}},
};

} // namespace

TEST(SeededRandom, DealsTheDocumentedDrawsGameAfterGame)
{
    for (const KnownRun& known : kKnownRuns) {
        SCOPED_TRACE(known.firstSeed);
        EXPECT_EQ(nextGameSeed(known.gameSeeds[0]), known.gameSeeds[1]);
        EXPECT_EQ(nextGameSeed(known.gameSeeds[1]), known.gameSeeds[2]);
        const auto games = run(ClockRandom(known.firstSeed), 3, 3);
        for (int g = 0; g < 3; ++g)
            for (int d = 0; d < 3; ++d)
                EXPECT_EQ(games[g][d], known.firstDraws[g][d]) << "game " << g + 1 << ", draw " << d + 1;
    }
}

TEST(SeededRandom, SameSeedReplaysTheRunAndEachGameIsANewDeal)
{
    for (const std::uint32_t seed : {0u, 42u, 4294967295u}) {
        SCOPED_TRACE(seed);
        const auto first = run(ClockRandom(seed), 6, 20);
        EXPECT_EQ(run(ClockRandom(seed), 6, 20), first);
        for (std::size_t a = 0; a < first.size(); ++a)
            for (std::size_t b = a + 1; b < first.size(); ++b)
                EXPECT_NE(first[a], first[b]) << "games " << a + 1 << " and " << b + 1 << " deal alike";
    }
    EXPECT_NE(run(ClockRandom(1), 1, 20), run(ClockRandom(2), 1, 20));
}

TEST(ClockRandomMode, EverySeedTakesTheClock)
{
    // Without a seed the source must neither replay a fixed run nor keep
    // one deal: games seeded at different moments differ. The pauses only make sure the clock has moved on, even
    // where it ticks as coarsely as Windows' 15 ms.
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); };
    ClockRandom source;
    const auto first = run(source, 1, 20)[0];
    pause();
    const auto second = run(source, 1, 20)[0];
    pause();
    const auto other = run(ClockRandom(), 1, 20)[0];
    EXPECT_NE(first, second);
    EXPECT_NE(other, first);
    EXPECT_NE(other, second);
}
