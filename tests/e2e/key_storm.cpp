#include "tests/e2e/key_storm.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <thread>

namespace rw {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::vector<std::string> kArrows{"Left", "Right", "Up", "Down"};
const std::vector<std::string> kDismissing{"Return", "KP_Enter", "Escape", "space"};
const std::vector<std::string> kLetters{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y"};
const std::vector<std::string> kDigits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const std::vector<std::string> kFunction{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                         "F7", "F8", "F9", "F10", "F11", "F12"};
const std::vector<std::string> kEditing{"Tab", "BackSpace", "Delete", "Insert", "Home", "End", "Prior", "Next"};
const std::vector<std::string> kModifiers{"Shift_L", "Control_L", "Alt_L", "Super_L"};

bool among(const std::vector<std::string>& set, const std::string& k)
{
    return std::find(set.begin(), set.end(), k) != set.end();
}

bool isHeld(const XKeyboard& kb, const std::string& k) { return among(kb.down(), k); }

// The modifiers a key may not be pressed with, as openbox's default bindings
// and the X server's own keys have them: Alt with the function keys, Escape,
// Space, Tab and the arrows; Super with the function keys, D, E and the
// arrows. Control and Alt are never down together (see toggleModifier).
std::vector<std::string> forbiddenWith(const std::string& k)
{
    std::vector<std::string> out;
    const bool function = among(kFunction, k), arrow = among(kArrows, k);
    if (function || arrow || k == "Escape" || k == "space" || k == "Tab")
        out.push_back("Alt_L");
    if (function || arrow || k == "d" || k == "e")
        out.push_back("Super_L");
    return out;
}

class Storm {
public:
    Storm(XKeyboard& kb, StormKeys keys, std::uint32_t seed) : kb_(kb), rng_(seed)
    {
        groups_ = {{kArrows, 30}, {{"z"}, 14}, {kLetters, 18}, {kDigits, 6}, {kFunction, 8}, {kEditing, 10}};
        if (keys == StormKeys::All)
            groups_.push_back({kDismissing, 8});
        for (const auto& g : groups_)
            total_ += g.weight;
    }

    StormReport run(milliseconds duration)
    {
        const auto end = Clock::now() + duration;
        // A held key stops the storm while it repeats: a few, not most of it.
        const int maxHeld = std::max(1, static_cast<int>(duration / milliseconds(1000)));
        int sinceSync = 0;
        while (Clock::now() < end) {
            const int roll = pick(100);
            if (roll < 6) {
                toggleModifier();
            } else if (roll < 8 && report_.heldKeys < maxHeld && end - Clock::now() > milliseconds(600)) {
                holdAlone();
                sinceSync = 0;
            } else {
                tap();
            }
            // A burst of events, then a breath: a few hundred a second keep
            // the game busy without burying it.
            if (++sinceSync >= 6) {
                kb_.sync();
                std::this_thread::sleep_for(milliseconds(8));
                sinceSync = 0;
            }
        }
        kb_.releaseAll();
        report_.events = kb_.eventsSent() - startEvents_;
        return report_;
    }

private:
    struct Group {
        std::vector<std::string> keys;
        int weight;
    };

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string randomKey()
    {
        int roll = pick(total_);
        for (const auto& g : groups_) {
            if (roll < g.weight)
                return g.keys[static_cast<size_t>(pick(static_cast<int>(g.keys.size())))];
            roll -= g.weight;
        }
        return "z";
    }

    void send(bool ok) { report_.allSent = report_.allSent && ok; }

    // A modifier stays down for a stretch of taps, so that combinations
    // with it come up often; pressed again meanwhile, it lets go early.
    void toggleModifier()
    {
        const std::string& m = kModifiers[static_cast<size_t>(pick(static_cast<int>(kModifiers.size())))];
        if (isHeld(kb_, m)) {
            send(kb_.release(m));
            stretch_.erase(m);
            return;
        }
        // Control with Alt is where the X server and window managers keep
        // their own keys (Ctrl+Alt+Backspace, Ctrl+Alt+F1, desktops).
        if ((m == "Control_L" && isHeld(kb_, "Alt_L")) || (m == "Alt_L" && isHeld(kb_, "Control_L")))
            return;
        send(kb_.press(m));
        stretch_[m] = 3 + pick(25);
        ++report_.modifierPresses;
    }

    void endStretches()
    {
        for (auto it = stretch_.begin(); it != stretch_.end();) {
            if (--it->second <= 0) {
                send(kb_.release(it->first));
                it = stretch_.erase(it);
            } else {
                ++it;
            }
        }
    }

    bool allowed(const std::string& k) const
    {
        const auto forbidden = forbiddenWith(k);
        return std::none_of(forbidden.begin(), forbidden.end(),
                            [&](const std::string& m) { return isHeld(kb_, m); });
    }

    // A random key that may be pressed with the modifiers held; failing
    // that, one for which they let go.
    std::string safeKey()
    {
        std::string k = randomKey();
        for (int tries = 0; tries < 20 && !allowed(k); ++tries)
            k = randomKey();
        for (const auto& m : forbiddenWith(k))
            if (isHeld(kb_, m)) {
                send(kb_.release(m));
                stretch_.erase(m);
            }
        return k;
    }

    void tap()
    {
        const std::string k = safeKey();
        send(kb_.press(k));
        send(kb_.release(k));
        endStretches();
    }

    // Nothing else pressed meanwhile, so the server's auto-repeat runs.
    void holdAlone()
    {
        const std::string k = safeKey();
        send(kb_.press(k));
        kb_.sync();
        std::this_thread::sleep_for(milliseconds(200 + pick(250)));
        send(kb_.release(k));
        kb_.sync();
        ++report_.heldKeys;
    }

    XKeyboard& kb_;
    std::mt19937 rng_;
    std::vector<Group> groups_;
    int total_ = 0;
    long startEvents_ = kb_.eventsSent();
    StormReport report_;
    std::map<std::string, int> stretch_; // taps left for each modifier held
};

} // namespace

std::string StormReport::describe() const
{
    return std::to_string(events) + " key events, " + std::to_string(modifierPresses) + " modifier presses, " +
           std::to_string(heldKeys) + " keys held to repeat";
}

std::vector<std::string> stormKeysyms()
{
    std::vector<std::string> all;
    for (const auto* set : {&kArrows, &kDismissing, &kLetters, &kDigits, &kFunction, &kEditing, &kModifiers})
        all.insert(all.end(), set->begin(), set->end());
    all.push_back("z");
    return all;
}

StormReport keyStorm(XKeyboard& keyboard, StormKeys keys, std::chrono::milliseconds duration, std::uint32_t seed)
{
    return Storm(keyboard, keys, seed).run(duration);
}

} // namespace rw
