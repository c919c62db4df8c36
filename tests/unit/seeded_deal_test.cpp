// The deals a player meets in a seeded run: the rules reseed the real random
// source at every reset, so one seed gives one sequence of boards.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/unit/fake_host.h"

using namespace snoutsum;
using namespace snoutsum::test;

namespace {

// The fake window with the game's own random source behind it, seeded as
// --seed seeds it.
class SeededHost : public FakeHost {
public:
    explicit SeededHost(std::uint32_t seed) : random_(seed) {}
    void seedRandom() override { random_.seed(); }
    float nextRandom() override { return random_.next(); }

private:
    ClockRandom random_;
};

using Board = std::array<std::string, 5>;

// The boards of the first `games` games, as the tiles show them once dealt.
std::vector<Board> deals(std::uint32_t seed, int games)
{
    SeededHost host(seed);
    Game game(host);
    host.bind(game);
    std::vector<Board> boards;
    for (int g = 0; g < games; ++g) {
        game.Form_Load(); // what game over leads to, as well as start-up
        Board shown;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c)
                shown[r - 1] += host.text.at(tileIndex(c, r));
        boards.push_back(shown);
    }
    return boards;
}

} // namespace

TEST(SeededDeal, OneSeedDealsOneSequenceOfBoards)
{
    const auto boards = deals(2024, 4);
    EXPECT_EQ(deals(2024, 4), boards);
    for (std::size_t a = 0; a < boards.size(); ++a)
        for (std::size_t b = a + 1; b < boards.size(); ++b)
            EXPECT_NE(boards[a], boards[b]) << "games " << a + 1 << " and " << b + 1 << " deal alike";
    EXPECT_NE(deals(2025, 1)[0], boards[0]);
}
