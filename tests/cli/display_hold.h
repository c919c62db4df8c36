#pragma once
// A connection held open to an X display for as long as it lives. Xvfb resets
// itself whenever its last client leaves, and a game that connects during
// the reset is refused; with one client always there, each game started
// after another finds the server ready.

#include <string>

namespace cli {

class DisplayHold {
public:
    explicit DisplayHold(const std::string& display);
    ~DisplayHold();
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;
    bool held() const { return connection_ != nullptr; }

private:
    void* connection_; // Xlib's Display, kept out of this header with its macros
};

} // namespace cli
