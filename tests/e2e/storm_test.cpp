// The game under attack in a real window, with and without a window manager:
// thousands of random key events through XTest from the title into play,
// while a cleared row slides back and while the game-over box is open; close
// requests to the box and to the window behind it, the signals that end the
// game, and another program destroying the window outright. After each the
// game must answer as before, or end with the status a player expects and
// leave no process behind.
#include "tests/e2e/game_steps.h"
#include "tests/e2e/key_storm.h"
#include "tests/e2e/x_close.h"
#include "tests/e2e/x_keyboard.h"
#include "tests/e2e/x_properties.h"

#include "host/clock_random.h"
#include "host/host_services.h"
#include "host/virtual_keys.h"
#include "rules/game.h"

#include <QDir>

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

using namespace rw;
using namespace std::chrono_literals;

namespace {

std::string gamePath() { return programUnderTest("SNOUTSUM_GAME_UNDER_TEST", SNOUTSUM_GAME); }

const std::string kDestroyedLine = "snoutsum: the window was destroyed by another program\n";

// Long enough for a loaded machine under a sanitizer; a hang still fails.
constexpr Millis kExitLimit = 15s;
// The pig's top at the top of the pole: the game ends as it passes it.
constexpr int kPoleTopY = 16;

// ---------------------------------------------------------------------------
// Processes: what the game leaves behind.

struct ProcessInfo {
    int pid = 0, ppid = 0, pgrp = 0;
    char state = '?';
    unsigned long long started = 0; // clock ticks after boot, to tell a reused pid
};

std::vector<ProcessInfo> allProcesses()
{
    std::vector<ProcessInfo> out;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return out;
    while (const dirent* entry = readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            continue;
        std::ifstream stat("/proc/" + name + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // The command name is in brackets and may hold anything: the fields
        // that matter come after its closing bracket.
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(line.substr(close + 1));
        ProcessInfo p;
        p.pid = std::stoi(name);
        fields >> p.state >> p.ppid >> p.pgrp;
        std::string skip;
        for (int i = 0; i < 16; ++i) // session ... itrealvalue
            fields >> skip;
        fields >> p.started;
        out.push_back(p);
    }
    closedir(proc);
    return out;
}

// The game and everything it started: its process group, which its children
// share unless they leave it, and its descendants, which may have.
std::vector<ProcessInfo> familyOf(int pid)
{
    const auto all = allProcesses();
    std::vector<ProcessInfo> family;
    std::set<int> members{pid};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& p : all)
            if ((members.count(p.ppid) > 0 || p.pgrp == pid) && members.insert(p.pid).second)
                grew = true;
    }
    for (const auto& p : all)
        if (members.count(p.pid) > 0)
            family.push_back(p);
    return family;
}

// Who of the family, or of the game's process group, still runs.
std::string leftBehind(const std::vector<ProcessInfo>& family, int pgrp)
{
    std::string out;
    for (const auto& p : allProcesses()) {
        if (p.state == 'Z')
            continue;
        const bool sameAsBefore = std::any_of(family.begin(), family.end(), [&](const ProcessInfo& f) {
            return f.pid == p.pid && f.started == p.started;
        });
        if (sameAsBefore || p.pgrp == pgrp)
            out += " pid " + std::to_string(p.pid) + " (state " + p.state + ")";
    }
    return out;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---------------------------------------------------------------------------
// The rules themselves, to foresee what a move does to a board.

class ModelHost final : public snoutsum::HostServices {
public:
    explicit ModelHost(std::uint32_t seed) : random_(seed) {}
    bool gate = true;
    std::set<int> redRows;
    std::array<int, 46> shown{}; // the digit each tile shows

    void setKeyGate(bool open) override { gate = open; }
    void setTimerInterval(snoutsum::TimerId, int) override {}
    void setTileText(int index, const std::string& text) override
    {
        shown[static_cast<size_t>(index)] = std::stoi(text);
    }
    void setTileColour(int index, snoutsum::TileColour colour) override
    {
        if (colour == snoutsum::TileColour::Red)
            redRows.insert(index % 10);
    }
    void setScoreText(const std::string&) override {}
    void moveSprite(int, int) override {}
    void setTitleVisible(bool) override {}
    void drawTitle() override {}
    void showMessage(const std::string&, const std::string&) override {}
    void seedRandom() override { random_.seed(); }
    float nextRandom() override { return random_.next(); }

private:
    snoutsum::ClockRandom random_;
};

struct Key {
    std::int16_t code;
    const char* keysym;
};
constexpr Key kLeft{snoutsum::key::Left, "Left"}, kRight{snoutsum::key::Right, "Right"},
    kUp{snoutsum::key::Up, "Up"}, kDown{snoutsum::key::Down, "Down"}, kZ{snoutsum::key::Z, "z"};

// A game in play on a given board, the cursor at a given place.
struct Model {
    ModelHost host{0};
    snoutsum::Game game{host};

    Model(const Board& b, int column, int upperRow)
    {
        game.started = 1;
        game.curcol = column;
        game.currow = upperRow;
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 5; ++r) {
                game.cells[static_cast<size_t>(snoutsum::tileIndex(c, r))] = b[c][r];
                host.shown[static_cast<size_t>(snoutsum::tileIndex(c, r))] = b[c][r];
            }
    }
    // Through the gate, as the host hands keys on.
    void press(const Key& k)
    {
        std::int16_t code = k.code;
        if (host.gate)
            game.Form_KeyDown(code, 0);
    }
    Board shownBoard() const
    {
        Board b{};
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 5; ++r)
                b[c][r] = host.shown[static_cast<size_t>(snoutsum::tileIndex(c, r))];
        return b;
    }
};

std::vector<Key> movesTo(int fromColumn, int fromRow, int column, int row)
{
    std::vector<Key> keys;
    for (int c = fromColumn; c != column; c += c < column ? 1 : -1)
        keys.push_back(c < column ? kRight : kLeft);
    for (int r = fromRow; r != row; r += r < row ? 1 : -1)
        keys.push_back(r < row ? kDown : kUp);
    return keys;
}

// Moves and swaps that clear at least one row with the last swap and none
// before it, as many rows at once as can be had, then the fewest keys.
struct Plan {
    std::vector<Key> keys;
    std::set<int> rows; // cleared by the last swap
    int points = 0;
    std::vector<std::string> keysyms() const
    {
        std::vector<std::string> out;
        for (const auto& k : keys)
            out.push_back(k.keysym);
        return out;
    }
};

Plan planClear(const Board& b, int column, int upperRow, int maxSwaps)
{
    Plan best;
    std::vector<std::pair<int, int>> swaps;
    const auto tryPlan = [&] {
        Model m(b, column, upperRow);
        std::vector<Key> keys;
        int c = column, r = upperRow;
        for (size_t i = 0; i < swaps.size(); ++i) {
            for (const Key& k : movesTo(c, r, swaps[i].first, swaps[i].second)) {
                keys.push_back(k);
                m.press(k);
            }
            c = swaps[i].first;
            r = swaps[i].second;
            keys.push_back(kZ);
            m.press(kZ);
            if (!m.host.redRows.empty() && i + 1 < swaps.size())
                return; // cleared too soon
        }
        const int points = m.game.points;
        if (points > best.points || (points > 0 && points == best.points && keys.size() < best.keys.size()))
            best = Plan{keys, m.host.redRows, points};
    };
    const std::function<void(int)> search = [&](int depth) {
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 4; ++r) {
                swaps.emplace_back(c, r);
                tryPlan();
                if (depth > 1)
                    search(depth - 1);
                swaps.pop_back();
            }
    };
    search(maxSwaps);
    return best;
}

// The first board a seed deals, as the game deals it.
Board dealt(std::uint32_t seed)
{
    ModelHost host(seed);
    snoutsum::Game game(host);
    game.Form_Load();
    Board b{};
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r)
            b[c][r] = game.cells[static_cast<size_t>(snoutsum::tileIndex(c, r))];
    return b;
}

// A seed whose first board clears two rows with one swap or two from the
// cursor's first place: the pig slides back once and then climbs three times
// as fast, so the box opens in about 8.5 s instead of 20.5 s.
struct QuickGame {
    std::uint32_t seed = 1;
    Plan plan;
};

const QuickGame& quickGame()
{
    static const QuickGame quick = [] {
        QuickGame best;
        for (std::uint32_t seed = 1; seed <= 200 && best.plan.points < 2; ++seed) {
            Plan p = planClear(dealt(seed), 3, 4, 2);
            if (p.points > best.plan.points)
                best = QuickGame{seed, p};
        }
        return best;
    }();
    return quick;
}

// ---------------------------------------------------------------------------
// Games on a display of their own.

struct RunningGame {
    std::string name, log;
    std::unique_ptr<ChildProcess> process;
    unsigned long window = 0;
    std::optional<unsigned long> box;
    std::string id() const { return std::to_string(window); }
    bool running() { return !process->waitForExit(0ms).has_value(); }
};

struct Stage {
    bool withWindowManager = false;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<XKeyboard> keyboard;
    std::deque<RunningGame> games; // a game stays where it is as more are launched

    ~Stage()
    {
        keyboard.reset(); // its connection before the server goes
        games.clear();
        session.reset();
    }
    const XTools& x() const { return *session->x; }
    const std::string& display() const { return session->x->display(); }
};

std::unique_ptr<Stage> openStage(const std::string& outDir, bool withWindowManager, std::string& error)
{
    // Only this run's pictures and logs, so none of an earlier run mislead.
    static const bool cleared = QDir(QString::fromStdString(FAILED_SHOTS_DIR)).removeRecursively();
    (void)cleared;
    auto stage = std::make_unique<Stage>();
    stage->withWindowManager = withWindowManager;
    stage->session = startSession(outDir, withWindowManager, error);
    if (!stage->session)
        return nullptr;
    stage->keyboard = std::make_unique<XKeyboard>(stage->display());
    if (!stage->keyboard->ready()) {
        error = "no XTest on " + stage->display();
        return nullptr;
    }
    // Quick repeats, so that a key held for half a second repeats a dozen
    // times; the first only after 150 ms, so a tap never repeats.
    if (!stage->keyboard->setAutoRepeat(150ms, 30ms)) {
        error = "cannot set the auto-repeat";
        return nullptr;
    }
    const auto missing = stage->keyboard->missing(stormKeysyms());
    if (!missing.empty()) {
        error = "the keymap lacks " + missing.front();
        return nullptr;
    }
    return stage;
}

RunningGame& launch(Stage& stage, const std::string& name, std::uint32_t seed)
{
    RunningGame g;
    g.name = name;
    g.log = stage.session->outDir + "/" + name + "-stderr.log";
    g.process =
        std::make_unique<ChildProcess>(std::vector<std::string>{gamePath(), "--seed", std::to_string(seed)},
                                       stage.session->programEnvironment(), g.log);
    stage.games.push_back(std::move(g));
    return stage.games.back();
}

// Finds each game's window by the process that owns it.
bool findWindows(Stage& stage, std::string& error)
{
    const auto deadline = Clock::now() + 30s;
    while (Clock::now() < deadline) {
        for (const auto& w : stage.x().findVisible("^Snoutsum")) {
            const auto pid = windowPid(stage.display(), std::stoul(w));
            for (auto& g : stage.games)
                if (pid && *pid == g.process->pid())
                    g.window = std::stoul(w);
        }
        if (std::all_of(stage.games.begin(), stage.games.end(),
                        [](const RunningGame& g) { return g.window != 0; }))
            return true;
        for (auto& g : stage.games)
            if (!g.running()) {
                error = g.name + " ended at start-up (see " + g.log + ")";
                return false;
            }
        std::this_thread::sleep_for(100ms);
    }
    error = "not every game showed its window within 30 s";
    return false;
}

// The game-over box a game shows, if it shows one.
std::optional<unsigned long> boxOf(const Stage& stage, const RunningGame& g)
{
    for (const auto& w : stage.x().findVisible("^GAME OVER$"))
        if (transientFor(stage.display(), std::stoul(w)) == g.window)
            return std::stoul(w);
    return std::nullopt;
}

// On top of the others, which may cover it, and with the keyboard.
bool bringToFront(const Stage& stage, unsigned long window)
{
    runCommand({"xdotool", "windowraise", std::to_string(window)}, stage.x().environment(), 5000ms);
    return stage.x().focus(std::to_string(window));
}

// ---------------------------------------------------------------------------
// What the window shows.

enum class Scene { Title, Play, Sliding, Unclear };

const char* sceneName(Scene s)
{
    switch (s) {
    case Scene::Title: return "title";
    case Scene::Play: return "play";
    case Scene::Sliding: return "sliding";
    case Scene::Unclear: return "unclear";
    }
    return "?";
}

Scene sceneOf(const QImage& client)
{
    if (client.isNull() || client.size() != QSize(kClientWidth, kClientHeight))
        return Scene::Unclear;
    if (countColour(client, kNameColour, kNameArea) > 150 && countColour(client, kBlue, client.rect()) == 0 &&
        countColour(client, kTileBorder, client.rect()) == 0)
        return Scene::Title;
    const std::string tiles = tileColours(client);
    if (tiles.find('?') != std::string::npos)
        return Scene::Unclear;
    if (tiles.find('R') != std::string::npos)
        return Scene::Sliding;
    return std::count(tiles.begin(), tiles.end(), 'B') == 2 ? Scene::Play : Scene::Unclear;
}

QRect tilesArea() { return tileRect(1, 1).united(tileRect(4, 5)); }

class StormTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (!HasFailure() || shots_.empty())
            return;
        QDir().mkpath(QString::fromStdString(FAILED_SHOTS_DIR));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        for (const auto& [what, image] : shots_) {
            const std::string path = std::string(FAILED_SHOTS_DIR) + "/" + name + "-" + what + ".png";
            image.save(QString::fromStdString(path));
            std::cerr << "saved " << path << "\n";
        }
    }

    QImage keep(const std::string& name, const QImage& image)
    {
        shots_.emplace_back(name, image);
        return image;
    }

    static QImage grab(const Stage& stage, const RunningGame& g)
    {
        const auto where = stage.x().geometry(g.id());
        if (!where)
            return {};
        const QImage screen = stage.x().screenshot();
        return screen.isNull() ? screen : screen.copy(*where);
    }

    // Pictures of the game until one passes, or time runs out; the last is kept.
    QImage waitFor(const std::string& name, const Stage& stage, const RunningGame& g,
                   const std::function<bool(const QImage&)>& ok, Millis timeout)
    {
        const auto deadline = Clock::now() + timeout;
        QImage image;
        do {
            image = grab(stage, g);
            if (ok(image))
                break;
            std::this_thread::sleep_for(50ms);
        } while (Clock::now() < deadline);
        return keep(name, image);
    }

    // The cursor reaches a place and stays there.
    bool cursorSettlesAt(const std::string& name, const Stage& stage, const RunningGame& g, int column,
                         int upperRow)
    {
        const std::string want = cursorAt(column, upperRow);
        waitFor(
            name, stage, g, [&](const QImage& i) { return tileColours(i) == want; }, 3000ms);
        std::this_thread::sleep_for(300ms);
        const QImage settled = keep(name + "-settled", grab(stage, g));
        EXPECT_EQ(tileColours(settled), want) << name << ": the cursor should be at column " << column << ", rows "
                                              << upperRow << "-" << upperRow + 1;
        return tileColours(settled) == want;
    }

    std::optional<Board> readDigits(const QImage& client)
    {
        static const DigitReader reader;
        Board b{};
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 5; ++r) {
                const Reading rd = reader.read(client, c, r);
                if (!rd.clear()) {
                    ADD_FAILURE() << "tile column " << c << " row " << r << " not readable: best "
                                  << rd.text.toStdString() << " at " << rd.distance;
                    return std::nullopt;
                }
                b[c][r] = rd.text.toInt();
            }
        return b;
    }

    // The game still runs and still shows its window.
    void expectStanding(const Stage& stage, RunningGame& g, const std::string& after)
    {
        const auto status = g.process->waitForExit(0ms);
        EXPECT_FALSE(status) << g.name << " ended with status " << status.value_or(0)
                             << " (-1: by a signal) after " << after << "; stderr:\n"
                             << readFile(g.log);
        EXPECT_TRUE(windowViewable(stage.display(), g.window)) << "no window after " << after;
        EXPECT_FALSE(stage.keyboard->serverHasAKeyDown()) << "a key stayed down after " << after;
    }

    StormReport storm(Stage& stage, StormKeys keys, Millis duration, std::uint32_t seed, const std::string& what)
    {
        const StormReport r = keyStorm(*stage.keyboard, keys, duration, seed);
        std::cerr << what << ": " << r.describe() << "\n";
        EXPECT_TRUE(r.allSent) << what << ": a key could not be sent";
        EXPECT_GT(r.events, 500) << what << ": too few events to count as a storm";
        return r;
    }

    // Whatever a storm left behind (the box open, the title, a row sliding,
    // keys still on their way), brings the game into play with the pig far
    // enough from the top for `secondsNeeded`: dismisses the box with Enter,
    // starts from the title with a key, or, when the game is too near its
    // end, lets it end first. Empty when it got there, else why not.
    std::string bringToPlay(const Stage& stage, RunningGame& g, double secondsNeeded)
    {
        const auto deadline = Clock::now() + 75s;
        bool fronted = false;
        Scene last = Scene::Unclear;
        while (Clock::now() < deadline) {
            if (!g.running())
                return "the game ended (see " + g.log + ")";
            if (const auto box = boxOf(stage, g)) {
                stage.x().focus(std::to_string(*box));
                stage.keyboard->tap("Return");
                stage.keyboard->sync();
                fronted = false;
                std::this_thread::sleep_for(300ms);
                continue;
            }
            if (!fronted)
                fronted = bringToFront(stage, g.window);
            const QImage first = grab(stage, g);
            last = sceneOf(first);
            if (last == Scene::Title) {
                stage.keyboard->tap("Left");
                stage.keyboard->sync();
                std::this_thread::sleep_for(300ms);
                continue;
            }
            if (last != Scene::Play) {
                std::this_thread::sleep_for(100ms);
                continue;
            }
            // The tiles hold still a while, so no key is still on its way;
            // the pig's climb over the while says how long the game has left.
            const auto t0 = Clock::now();
            std::this_thread::sleep_for(500ms);
            const QImage second = grab(stage, g);
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            if (sceneOf(second) != Scene::Play || first.copy(tilesArea()) != second.copy(tilesArea()))
                continue;
            const int y0 = pigTop(first), y1 = pigTop(second);
            if (y0 < 0 || y1 < 0 || y1 >= y0)
                continue;
            const double left = (y1 - kPoleTopY) / ((y0 - y1) / seconds);
            if (left >= secondsNeeded) {
                keep("in-play", second);
                return {};
            }
            std::this_thread::sleep_for(500ms); // let it end; the box comes next
        }
        return std::string("not back in play within 75 s; last seen: ") + sceneName(last);
    }

    // The game plays as before: the arrows move the cursor and stop at the
    // edges, a held arrow repeats, and Z swaps the two digits under the
    // cursor. Leaves the cursor at the swap and returns the board.
    std::optional<Board> expectPlayable(const Stage& stage, RunningGame& g, int& column, int& upperRow)
    {
        XKeyboard& kb = *stage.keyboard;
        if (!stage.x().focus(g.id())) {
            ADD_FAILURE() << "cannot focus " << g.name;
            return std::nullopt;
        }
        kb.type({"Left", "Left", "Left", "Up", "Up", "Up", "Up"}, 30ms);
        if (!cursorSettlesAt("corner", stage, g, 1, 1))
            return std::nullopt;
        // Held alone, an arrow repeats until the edge.
        for (const auto& [key, c, r] : {std::tuple{"Right", 4, 1}, std::tuple{"Down", 4, 4}}) {
            kb.press(key);
            kb.sync();
            std::this_thread::sleep_for(600ms);
            kb.release(key);
            kb.sync();
            if (!cursorSettlesAt(std::string("held-") + key, stage, g, c, r))
                return std::nullopt;
        }
        auto board = readDigits(keep("board", grab(stage, g)));
        if (!board)
            return std::nullopt;
        const SwapPlace place = placeToSwap(*board);
        if (place.column == 0) {
            column = 4;
            upperRow = 4;
            return board; // every column one digit throughout: no swap to see
        }
        Model m(*board, 4, 4);
        for (const Key& k : movesTo(4, 4, place.column, place.upperRow)) {
            m.press(k);
            kb.tap(k.keysym);
            kb.sync();
            std::this_thread::sleep_for(30ms);
        }
        m.press(kZ);
        kb.tap("z");
        kb.sync();
        const Board want = m.shownBoard();
        std::string colours = cursorAt(place.column, place.upperRow);
        for (const int row : m.host.redRows)
            colours.replace(static_cast<size_t>((row - 1) * 5), 4, "RRRR");
        static const DigitReader reader;
        const QImage swapped = waitFor(
            "swapped", stage, g,
            [&](const QImage& i) {
                return reader.read(i, place.column, place.upperRow).text.toInt() ==
                           want[place.column][place.upperRow] &&
                       reader.read(i, place.column, place.upperRow + 1).text.toInt() ==
                           want[place.column][place.upperRow + 1];
            },
            3000ms);
        const auto after = readDigits(swapped);
        if (!after)
            return std::nullopt;
        EXPECT_EQ(boardText(*after), boardText(want))
            << "Z at column " << place.column << ", rows " << place.upperRow << "-" << place.upperRow + 1
            << "; before:\n"
            << boardText(*board);
        EXPECT_EQ(tileColours(swapped), colours);
        column = place.column;
        upperRow = place.upperRow;
        return *after;
    }

    // Ends as expected: the status, stderr, and nothing of it still running.
    void expectEnded(RunningGame& g, const std::vector<ProcessInfo>& family, int status, const std::string& err)
    {
        const auto ended = g.process->waitForExit(kExitLimit);
        ASSERT_TRUE(ended.has_value()) << g.name << " still runs " << kExitLimit.count() << " ms later";
        EXPECT_EQ(*ended, status) << "-1 is death by a signal";
        EXPECT_EQ(readFile(g.log), err) << "stderr of " << g.name;
        EXPECT_EQ(leftBehind(family, g.process->pid()), "") << "left running after " << g.name << " ended";
    }

private:
    std::vector<std::pair<std::string, QImage>> shots_;
};

std::string configName(bool withWindowManager) { return withWindowManager ? "Openbox" : "NoWindowManager"; }

// ---------------------------------------------------------------------------
// One game from its title: a storm into play, a storm while a row slides
// back, and then its window destroyed by another program.

class StormedGame : public StormTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StormedGame, StaysPlayableThroughStormsAndEndsWhenItsWindowIsDestroyed)
{
    const bool wm = GetParam();
    std::string error;
    auto stage = openStage(std::string(FAILED_SHOTS_DIR) + "/play-" + configName(wm), wm, error);
    ASSERT_TRUE(stage) << error;
    RunningGame& g = launch(*stage, "game", quickGame().seed);
    ASSERT_TRUE(findWindows(*stage, error)) << error;
    ASSERT_TRUE(bringToFront(*stage, g.window));
    const QImage title = waitFor(
        "title", *stage, g, [](const QImage& i) { return sceneOf(i) == Scene::Title; }, 10s);
    ASSERT_EQ(sceneOf(title), Scene::Title) << "no title screen to storm";

    // From the title into play: the first key only starts the game.
    storm(*stage, StormKeys::All, 3500ms, 1, "storm from the title");
    expectStanding(*stage, g, "the storm from the title");
    // Too short for a game to end in, so the title must have gone for good.
    EXPECT_NE(sceneOf(keep("after-title-storm", grab(*stage, g))), Scene::Title)
        << "the storm never reached the game";
    std::string why = bringToPlay(*stage, g, 10);
    ASSERT_EQ(why, "");
    int column = 0, upperRow = 0;
    const auto board = expectPlayable(*stage, g, column, upperRow);
    ASSERT_TRUE(board && !HasFailure()) << "not playable after the storm from the title";

    // A clear, and a storm while the row slides back: keys wait meanwhile.
    const Plan plan = planClear(*board, column, upperRow, 3);
    ASSERT_GT(plan.points, 0) << "no clear within three swaps of\n" << boardText(*board);
    const auto keysyms = plan.keysyms();
    stage->keyboard->type(std::vector<std::string>(keysyms.begin(), keysyms.end() - 1), 30ms);
    stage->keyboard->tap("z");
    stage->keyboard->sync();
    const QImage cleared = waitFor(
        "cleared", *stage, g,
        [&](const QImage& i) {
            const std::string seen = tileColours(i);
            return std::all_of(plan.rows.begin(), plan.rows.end(), [&](int row) {
                return seen.substr(static_cast<size_t>((row - 1) * 5), 4) == "RRRR";
            });
        },
        1500ms);
    ASSERT_EQ(sceneOf(cleared), Scene::Sliding) << "the planned clear did not show:\n"
                                                << tileColours(cleared) << "board before:\n"
                                                << boardText(*board);
    // A cleared row slides back for 51 ticks of 16 ms, two rows for 101.
    storm(*stage, StormKeys::All, plan.rows.size() > 1 ? 1200ms : 500ms, 2, "storm during the slide-back");
    expectStanding(*stage, g, "the storm during the slide-back");
    why = bringToPlay(*stage, g, 10);
    ASSERT_EQ(why, "");
    ASSERT_TRUE(expectPlayable(*stage, g, column, upperRow)) << "not playable after the storm during the slide";

    // Destroyed outright, in play: the game must not run on without it.
    const auto family = familyOf(g.process->pid());
    ASSERT_TRUE(destroyWindow(stage->display(), g.window));
    expectEnded(g, family, 1, kDestroyedLine);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, StormedGame, ::testing::Bool(),
                         [](const auto& info) { return configName(info.param); });

// ---------------------------------------------------------------------------
// The game-over box open, and what may come at it. One display per window
// manager configuration and one game on it per case, all started together
// so that their boxes open at the same time.

enum class Attack { StormTheBox, CloseTheBox, CloseTheWindow, Signal, DestroyTheWindow };

struct BoxCase {
    const char* name;
    Attack attack;
    int signal; // for Attack::Signal
};

std::ostream& operator<<(std::ostream& os, const BoxCase& c) { return os << c.name; }

// The storm comes last: should its game die amid it, the rest of its keys
// go to whichever window takes the keyboard next, and no other game's box
// may be left open to take them.
const BoxCase kBoxCases[] = {
    {"CloseTheBox", Attack::CloseTheBox, 0}, {"CloseTheWindow", Attack::CloseTheWindow, 0},
    {"Sigterm", Attack::Signal, SIGTERM},    {"Sigint", Attack::Signal, SIGINT},
    {"Sighup", Attack::Signal, SIGHUP},      {"DestroyTheWindow", Attack::DestroyTheWindow, 0},
    {"StormTheBox", Attack::StormTheBox, 0},
};

class BoxOpen : public StormTest, public ::testing::WithParamInterface<std::tuple<bool, BoxCase>> {
protected:
    static void TearDownTestSuite() { stage_.reset(); }

    // The stage for a configuration, every game's box open; null, with the
    // reason in `error_`, when that could not be had.
    static Stage* stageFor(bool wm)
    {
        if (stage_ && stage_->withWindowManager == wm)
            return stage_.get();
        stage_.reset();
        error_.clear();
        stage_ = openStage(std::string(FAILED_SHOTS_DIR) + "/box-" + configName(wm), wm, error_);
        if (stage_ && !startAll(*stage_))
            stage_.reset();
        return stage_.get();
    }

    static bool startAll(Stage& stage)
    {
        const QuickGame& quick = quickGame();
        std::cerr << "--seed " << quick.seed << ": " << quick.plan.keys.size() << " keys clear "
                  << quick.plan.rows.size() << " rows\n";
        for (const auto& c : kBoxCases)
            launch(stage, c.name, quick.seed);
        if (!findWindows(stage, error_))
            return false;
        // The key that starts each game, then its quickest way to the end.
        std::vector<std::string> keys{"Left"};
        const auto plan = quick.plan.keysyms();
        keys.insert(keys.end(), plan.begin(), plan.end());
        const auto started = Clock::now();
        for (auto& g : stage.games)
            if (!stage.x().focus(g.id()) || !stage.keyboard->type(keys, 30ms)) {
                error_ = "cannot start " + g.name;
                return false;
            }
        const auto deadline = Clock::now() + 60s;
        while (Clock::now() < deadline) {
            bool all = true;
            for (auto& g : stage.games) {
                if (!g.box)
                    g.box = boxOf(stage, g);
                all = all && g.box.has_value();
            }
            if (all) {
                std::cerr << "every box open " << std::chrono::duration<double>(Clock::now() - started).count()
                          << " s after the first game started\n";
                return true;
            }
            std::this_thread::sleep_for(200ms);
        }
        error_ = "not every game showed its GAME OVER box within 60 s";
        return false;
    }

    inline static std::unique_ptr<Stage> stage_;
    inline static std::string error_;
};

TEST_P(BoxOpen, TheGameAnswersAsAPlayerExpects)
{
    const auto& [wm, c] = GetParam();
    Stage* stage = stageFor(wm);
    ASSERT_NE(stage, nullptr) << error_;
    // Named, not captured: clang 14 cannot capture a structured binding.
    const std::string name = c.name;
    auto found = std::find_if(stage->games.begin(), stage->games.end(),
                              [&](const RunningGame& g) { return g.name == name; });
    ASSERT_NE(found, stage->games.end());
    RunningGame& g = *found;
    ASSERT_TRUE(g.box && windowViewable(stage->display(), *g.box)) << "no box open";
    ASSERT_TRUE(g.running());

    switch (c.attack) {
    case Attack::CloseTheWindow: {
        // Behind the box: ends the game, as at any other time.
        const auto family = familyOf(g.process->pid());
        ASSERT_TRUE(requestClose(stage->display(), g.window));
        expectEnded(g, family, 0, "");
        break;
    }
    case Attack::Signal: {
        const auto family = familyOf(g.process->pid());
        ASSERT_EQ(kill(g.process->pid(), c.signal), 0);
        expectEnded(g, family, 0, "");
        break;
    }
    case Attack::DestroyTheWindow: {
        // The box stays, but a game without its window must not wait on it.
        const auto family = familyOf(g.process->pid());
        ASSERT_TRUE(destroyWindow(stage->display(), g.window));
        expectEnded(g, family, 1, kDestroyedLine);
        break;
    }
    case Attack::CloseTheBox: {
        // As if dismissed: the title comes back and the next key starts a game.
        ASSERT_TRUE(requestClose(stage->display(), *g.box));
        for (const auto deadline = Clock::now() + 5s; Clock::now() < deadline;) {
            if (!windowViewable(stage->display(), *g.box))
                break;
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_FALSE(windowViewable(stage->display(), *g.box)) << "the box is still open";
        expectStanding(*stage, g, "the close request to the box");
        ASSERT_TRUE(bringToFront(*stage, g.window));
        const QImage title = waitFor(
            "title-again", *stage, g, [](const QImage& i) { return sceneOf(i) == Scene::Title; }, 5s);
        EXPECT_EQ(sceneOf(title), Scene::Title) << "the title did not come back";
        stage->keyboard->tap("Left");
        stage->keyboard->sync();
        cursorSettlesAt("next-game", *stage, g, 3, 4);
        const auto family = familyOf(g.process->pid());
        ASSERT_TRUE(requestClose(stage->display(), g.window));
        expectEnded(g, family, 0, "");
        break;
    }
    case Attack::StormTheBox: {
        // First without the keys that dismiss it: the box must stay, as it was.
        ASSERT_TRUE(stage->x().focus(std::to_string(*g.box)));
        storm(*stage, StormKeys::KeepingTheBoxOpen, 2000ms, 3, "storm on the box");
        expectStanding(*stage, g, "the storm on the box");
        EXPECT_EQ(boxOf(*stage, g), g.box) << "the box did not stay open";
        // Then with them: the box goes, the title comes, a game starts, all
        // amid the storm.
        storm(*stage, StormKeys::All, 2500ms, 4, "storm through the box");
        expectStanding(*stage, g, "the storm through the box");
        EXPECT_FALSE(windowViewable(stage->display(), *g.box)) << "Enter, Space and Escape never reached the box";
        const std::string why = bringToPlay(*stage, g, 10);
        ASSERT_EQ(why, "");
        int column = 0, upperRow = 0;
        EXPECT_TRUE(expectPlayable(*stage, g, column, upperRow)) << "not playable after the storms on the box";
        const auto family = familyOf(g.process->pid());
        ASSERT_TRUE(requestClose(stage->display(), g.window));
        expectEnded(g, family, 0, "");
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BoxOpen,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kBoxCases)),
                         [](const auto& info) {
                             return configName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
