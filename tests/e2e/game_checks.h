// What the real-window tests look for in a screenshot of the game's drawing
// area, whichever host drew it: the tiles' colours, the digits as a board,
// the pole, the pig, the title's name and shadow, and a comparison of two
// hosts' pictures of the same moment with the text left out.
#pragma once

#include <QImage>
#include <QRect>

#include "tests/shared/name_shadow.h"

#include <array>
#include <string>
#include <vector>

namespace rw {

inline constexpr QRgb kBlack = 0xff000000u, kBlue = 0xff0000ffu, kRed = 0xffff0000u, kGrey = 0xff808080u;
inline constexpr QRgb kNameColour = 0xffffb5b7u, kShadowColour = 0xffff6464u, kWhite = 0xffffffffu;
inline constexpr QRgb kTileBorder = 0xffa0a0a0u;
// The pig's body, close to the name's pink but not the same.
inline constexpr QRgb kPigPink = 0xffffb5adu;
// The score's two labels.
inline constexpr QRect kScoreValue{184, 32, 33, 17};
inline constexpr QRect kScoreCaption{184, 16, 41, 17};
// Where the name and its shadow are drawn on the title screen, above the key list.
inline constexpr QRect kNameArea{0, 0, 233, 64};
// The sprite and the column it climbs in once the first tick has placed it.
inline constexpr int kPigSize = 32;
inline constexpr int kPigLeft = 138;

// Digits of the board, [column][row], 1-based.
using Board = std::array<std::array<int, 6>, 5>;

std::string boardText(const Board& b);
int rowSum(const Board& b, int row);
bool everyDigitRead(const Board& b);

int countColour(const QImage& image, QRgb colour, const QRect& area);

// The background of every tile as a letter, one line per row:
// K black, B blue, R red, ? anything else.
std::string tileColours(const QImage& client);
// The same letters for a board of black tiles with the cursor at a place.
std::string cursorAt(int column, int upperRow);

// The longest vertical line of the pole's grey in the pole's columns.
int longestGreyRun(const QImage& client);

// The top row of the pig: the sprite's first row begins with a piece of its
// own pole in a grey the window's pole does not use, so the first row of the
// pig's column that is neither black nor the pole's grey is the sprite's top.
// -1 when there is no pig.
int pigTop(const QImage& client);

// The title's name and its shadow within an area, by the check every host's
// title screen must pass (tests/shared/name_shadow.h).
snoutsum::test::NameShadow nameShadow(const QImage& client, const QRect& area);

// Two columns and rows to swap with Z: two different digits (so the swap
// shows) that make no row add up to 10 (so nothing is cleared), the nearest
// such place to the cursor at column 4, rows 4-5. Failing that, any two
// different digits; column 0 if every column holds one digit throughout.
struct SwapPlace {
    int column = 0, upperRow = 0;
};
SwapPlace placeToSwap(const Board& b);

// Two hosts' pictures of the drawing area in the same phase of a game, pixel
// by pixel: everything must be the same but the ink of text (white glyphs
// and their smoothing toward the background, inside a tile's border or a
// score label), since each host's rasteriser shapes glyphs its own way. The
// pig is compared where each picture has it, since the two games did not
// start at the same moment.
struct HostDifference {
    QPoint at;
    QRgb expected, seen;
};
struct HostComparison {
    int pigTopExpected = -1, pigTopSeen = -1;
    int maskedPixels = 0; // text ink left out
    std::vector<HostDifference> differences;
    std::vector<std::string> notes; // whole tiles or the pig, when they differ
    bool same() const { return differences.empty() && notes.empty(); }
    std::string describe(size_t mostPixels) const;
};
HostComparison compareHosts(const QImage& expected, const QImage& seen);

} // namespace rw
