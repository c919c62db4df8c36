#pragma once
// Fontconfig's start, off the critical path. Reading its configuration and
// caches is the larger part of what the first text costs, and Qt does it
// only when the title is first drawn, long after the program started. Done
// on a thread of its own from the first line of main, it overlaps with Qt
// loading its platform plugin and connecting to the display.

#include <thread>

namespace snoutsum {

class EarlyFontconfig {
public:
    EarlyFontconfig();
    // Waits for it (at once, when it is done): call before anything draws
    // text, so that Qt never starts fontconfig a second time beside it.
    void join();
    ~EarlyFontconfig() { join(); }
    EarlyFontconfig(const EarlyFontconfig&) = delete;
    EarlyFontconfig& operator=(const EarlyFontconfig&) = delete;

private:
    std::thread thread_;
};

} // namespace snoutsum
