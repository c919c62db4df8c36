// A keyboard of the test's own on an X display: real key events through the
// XTest extension on one connection kept open, fast enough for thousands of
// events a second, where xdotool would start a process for each key. It
// remembers what it holds down, so that nothing stays pressed after a test.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace rw {

class XKeyboard {
public:
    // Also makes every X error of this process a quiet one, counted here: the
    // windows a test looks at may be destroyed at any moment, and Xlib's own
    // handler would end the test on the first BadWindow.
    explicit XKeyboard(const std::string& display);
    ~XKeyboard(); // releases whatever is still down
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    // Connected, and the server has the XTest extension.
    bool ready() const { return ready_; }
    // The names among these (keysym names: "Left", "z", "Super_L") that no
    // key of the server's keymap produces.
    std::vector<std::string> missing(const std::vector<std::string>& keysyms) const;

    // False for a keysym the keymap lacks; pressing a key already down or
    // releasing one that is up does nothing.
    bool press(const std::string& keysym);
    bool release(const std::string& keysym);
    bool tap(const std::string& keysym) { return press(keysym) && release(keysym); }
    // Taps each in turn, a pause after each, as a player types.
    bool type(const std::vector<std::string>& keysyms, std::chrono::milliseconds pause);
    // Returns once the server has handled every event sent so far.
    void sync();
    // Everything still down, modifiers last.
    void releaseAll();
    const std::vector<std::string>& down() const { return down_; }
    // Whether the server itself has any key down, whoever pressed it.
    bool serverHasAKeyDown() const;
    long eventsSent() const { return events_; }

    // The server's auto-repeat for a held key: the first repeat after
    // `delay`, then one every `interval`. A private server's setting only.
    bool setAutoRepeat(std::chrono::milliseconds delay, std::chrono::milliseconds interval);

private:
    unsigned code(const std::string& keysym) const;
    void* display_ = nullptr; // Xlib's Display, kept out of this header with its macros
    bool ready_ = false;
    std::vector<std::string> down_;
    long events_ = 0;
};

// Number of X errors this process has ignored since the first XKeyboard.
long quietXErrors();

} // namespace rw
