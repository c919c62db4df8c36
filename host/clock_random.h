#pragma once
// The random source of the real game, handing out floats in [0, 1). Every
// game reseeds it: from the clock, or in a seeded run from the next seed of a
// fixed sequence, so that one seed replays the same games on every machine.

#include <cstdint>
#include <optional>
#include <random>

namespace snoutsum {

// Number of random bits in one draw. 24 is a float's precision, so every draw
// is exact as a float and 4 * x stays exact in single precision too.
inline constexpr int kRandomBits = 24;

// k / 2^24 for k in [0, 2^24): at most 1 - 2^-24, never 1. Bits above the
// 24 low ones are ignored.
float unitFromBits(std::uint32_t k);

// The seed of the game after one dealt from `seed`: one step of a linear
// congruential generator modulo 2^32 with full period, so a seeded run meets
// every seed once before any comes round again.
inline constexpr std::uint32_t nextGameSeed(std::uint32_t seed)
{
    return static_cast<std::uint32_t>(seed * 747796405u + 2891336453u);
}

class ClockRandom {
public:
    // Every seed() takes the clock.
    ClockRandom() = default;
    // The first seed() takes firstSeed, each later one the nextGameSeed of
    // the one before.
    explicit ClockRandom(std::uint32_t firstSeed) : fixedSeed_(firstSeed) {}

    void seed();
    float next();

private:
    std::mt19937 engine_;
    std::optional<std::uint32_t> fixedSeed_; // the next game's seed in a seeded run
};

} // namespace snoutsum
