#pragma once
// What the game rules may ask of the program around them. Plain types only, so
// the rules compile and run without any windowing toolkit and a test can stand
// in for the whole window.

#include <string>

namespace snoutsum {

// The board: 4 columns by 5 rows of tiles, and tile (column, row), both
// counted from 1, is Label(10 * column + row).
inline constexpr int kColumns = 4;
inline constexpr int kRows = 5;
inline constexpr int tileIndex(int column, int row) { return 10 * column + row; }
// Slots 0 to 45: the last tile, (4, 5), is slot 45. The slots between tiles
// are never used; indexing by the tile's own number keeps every table plain.
inline constexpr int kTileSlots = tileIndex(kColumns, kRows) + 1;

// Where every game starts, and so what the window shows before the first key:
// the cursor's upper tile, and the pig's top edge at the foot of the pole,
// in pixels of the window's drawing area.
inline constexpr int kCursorStartColumn = 3;
inline constexpr int kCursorStartRow = 4;
inline constexpr int kPoleFoot = 144;

enum class TimerId { Timer1, Timer2 };

// Tile backgrounds the rules paint; the screen decides what they look like.
enum class TileColour { Black, Blue, Red };

class HostServices {
public:
    virtual ~HostServices() = default;

    // While shut, no key press reaches Form_KeyDown.
    virtual void setKeyGate(bool open) = 0;
    // 0 stops the timer; 1 makes it tick as often as the host allows.
    virtual void setTimerInterval(TimerId timer, int milliseconds) = 0;

    // Label(index), index = 10 * column + row.
    virtual void setTileText(int index, const std::string& text) = 0;
    virtual void setTileColour(int index, TileColour colour) = 0;
    // score(1)
    virtual void setScoreText(const std::string& text) = 0;
    // Moves hog's top-left corner; its size stays.
    virtual void moveSprite(int left, int top) = 0;

    virtual void setTitleVisible(bool visible) = 0;
    // Clears the title panel, covers the window with it and draws the title screen.
    virtual void drawTitle() = 0;

    // Modal, OK button only; returns once dismissed. No tick and no key reaches
    // the rules while it is open.
    virtual void showMessage(const std::string& prompt, const std::string& title) = 0;

    // Reseeds the random source for a new deal: from the clock, or from the
    // next seed of a run the player started with a seed.
    virtual void seedRandom() = 0;
    // Uniform in [0, 1), as a float: the rules scale it by 4 in single precision.
    virtual float nextRandom() = 0;
};

} // namespace snoutsum
