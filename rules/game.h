#pragma once
// The game: one record of state and the four handlers that change it. Every
// effect on the screen goes through the Host, so this file knows no toolkit.

#include <array>
#include <cstdint>

#include "host/event_sink.h"
#include "host/host_services.h"
#include "host/virtual_keys.h"

namespace snoutsum {

class Game final : public EventSink {
public:
    explicit Game(HostServices& host) : host_(host) {}

    // Start-up and the reset after each game over.
    void Form_Load() override;
    // KeyCode is by reference: the key that only starts play is zeroed, and
    // every later test in the same call reads it again.
    void Form_KeyDown(std::int16_t& KeyCode, int Shift) override;
    // Climb tick.
    void Timer1_Timer() override;
    // Slide tick.
    void Timer2_Timer() override;

    // A row whose four values add up to this is cleared.
    static constexpr int kTarget = 10;

    // Sum of the four values of row r (1 to 5), column 1 to column 4.
    int rowsum(int r) const;

    // The state. Public so a test can set up a position directly.
    double pigy = kPoleFoot;
    int points = 0;
    int curcol = kCursorStartColumn;
    int currow = kCursorStartRow;
    std::array<int, kTileSlots> cells{}; // tile (c, r) is slot 10 * c + r
    int hold = 0;
    int slidetick = 0;
    int slidelen = 0;
    int started = 0;

private:
    int drawTile();
    void paintBoard();
    void clearRow(int row);
    void moveHog();

    HostServices& host_;
};

} // namespace snoutsum
