// The game as a process on a private Xvfb: a platform plugin that does not
// exist while a display works, the signals that end it cleanly, and --seed
// dealing the same board every time it is started.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <QImage>
#include <QRect>

#include "host/host_services.h"
#include "screen/layout.h"
#include "tests/cli/display_hold.h"
#include "tests/cli/game_process.h"

using namespace cli;
using namespace std::chrono_literals;

namespace {

const std::filesystem::path kLogs = std::filesystem::path(LOG_DIR);

class OnXvfb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(kLogs);
        server = std::make_unique<rw::XServer>((kLogs / "xvfb.log").string());
        hold = std::make_unique<DisplayHold>(server->display());
        x = std::make_unique<rw::XTools>(server->display());
    }
    static void TearDownTestSuite()
    {
        x.reset();
        hold.reset();
        server.reset();
    }

    void SetUp() override { ASSERT_TRUE(hold->held()) << "cannot connect to Xvfb on " << server->display(); }

    // A game started on the display, its stderr in the log folder.
    static std::unique_ptr<rw::ChildProcess> start(const std::vector<std::string>& args, const std::string& name)
    {
        std::vector<std::string> argv{kGame};
        argv.insert(argv.end(), args.begin(), args.end());
        // Xvfb's 96 dots per inch make the desktop's own factor 1; a factor
        // left in our environment must not stand in for --scale.
        rw::Environment env = x->environment();
        for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"})
            env.unset(name);
        return std::make_unique<rw::ChildProcess>(argv, env, (kLogs / (name + ".stderr")).string());
    }

    // The game's window once it is shown, or empty if the game ended first
    // or showed none within the limit.
    static std::string waitForWindow(rw::ChildProcess& game)
    {
        for (const auto deadline = rw::Clock::now() + 15s; rw::Clock::now() < deadline;) {
            const auto found = x->findVisible("^Snoutsum");
            if (found.size() == 1)
                return found.front();
            if (game.waitForExit(0ms))
                return {};
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    static std::unique_ptr<rw::XServer> server;
    static std::unique_ptr<DisplayHold> hold;
    static std::unique_ptr<rw::XTools> x;
};

std::unique_ptr<rw::XServer> OnXvfb::server;
std::unique_ptr<DisplayHold> OnXvfb::hold;
std::unique_ptr<rw::XTools> OnXvfb::x;

// With a display that works, a plugin name that does not exist must be
// reported as just that, not as a display to be set.
TEST_F(OnXvfb, UnknownPlatformPluginIsNamedAndTheDisplayIsNotBlamed)
{
    rw::Environment env = x->environment();
    env.set("QT_QPA_PLATFORM", "bogus");
    const auto r = rw::runCommand({kGame}, env, kRunLimit);
    EXPECT_EQ(r.exitStatus, 1) << describe(r) << "; stderr: " << r.err;
    EXPECT_TRUE(isOneLine(r.err)) << "stderr: " << r.err;
    EXPECT_EQ(r.err.rfind("snoutsum: cannot load the Qt platform plugin \"bogus\": it is not installed", 0), 0u)
        << r.err;
    EXPECT_EQ(r.err.find("DISPLAY"), std::string::npos) << r.err;
}

// The offscreen plugin offers X's native interface even with a display named
// beside it, but draws into memory: the game plays there, with no X window
// of its own to watch, until told to end.
TEST_F(OnXvfb, OffscreenPluginBesideADisplayPlaysUntilToldToEnd)
{
    rw::Environment env = x->environment();
    env.set("QT_QPA_PLATFORM", "offscreen");
    const std::string log = (kLogs / "offscreen.stderr").string();
    rw::ChildProcess game({kGame}, env, log);
    const auto early = game.waitForExit(5s);
    ASSERT_FALSE(early) << "ended at start-up with status " << *early << " (-1: by a signal; see " << log << ")";
    ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
    const auto status = game.waitForExit(10s);
    ASSERT_TRUE(status) << "the game still runs after SIGTERM";
    EXPECT_EQ(*status, 0);
}

class EndedBySignal : public OnXvfb, public ::testing::WithParamInterface<int> {};

// The window is shown before the signal, so the signal meets the running
// event loop, which is where a player's `kill` or Ctrl+C lands.
TEST_P(EndedBySignal, ExitsZero)
{
    const int signal = GetParam();
    auto game = start({}, std::string("signal-") + std::to_string(signal));
    ASSERT_FALSE(waitForWindow(*game).empty()) << "no game window (see " << kLogs.string() << ")";
    ASSERT_EQ(kill(game->pid(), signal), 0);
    const auto status = game->waitForExit(10s);
    ASSERT_TRUE(status) << "the game still runs after signal " << signal;
    EXPECT_EQ(*status, 0) << "-1 is death by the signal itself";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& info) {
    return info.param == SIGTERM ? "Term" : info.param == SIGINT ? "Int" : "Hup";
});

struct Scaled {
    const char* name;
    std::vector<std::string> args;
    int factor;
};

std::ostream& operator<<(std::ostream& os, const Scaled& c) { return os << c.name; }

class ScaleOption : public OnXvfb, public ::testing::WithParamInterface<Scaled> {};

TEST_P(ScaleOption, GivesEachLayoutPixelThatManyScreenPixels)
{
    auto game = start(GetParam().args, std::string("scale-") + GetParam().name);
    const std::string window = waitForWindow(*game);
    ASSERT_FALSE(window.empty()) << "no game window (see " << kLogs.string() << ")";
    const auto client = x->geometry(window);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->width(), snoutsum::layout::kClientWidth * GetParam().factor);
    EXPECT_EQ(client->height(), snoutsum::layout::kClientHeight * GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaleOption,
                         ::testing::Values(Scaled{"None", {}, 1}, Scaled{"Two", {"--scale", "2"}, 2},
                                           Scaled{"ThreeWithEquals", {"--scale=3"}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first picture of `area` that two reads in a row agree on and that
// differs from `unlike`, or a null image.
template <typename Read> QImage steady(Read area, const QImage& unlike)
{
    QImage previous;
    for (const auto deadline = rw::Clock::now() + 10s; rw::Clock::now() < deadline;) {
        const QImage now = area();
        if (!now.isNull() && now == previous && now != unlike)
            return now;
        previous = now;
        std::this_thread::sleep_for(200ms);
    }
    return {};
}

// The board's tiles, once the first key has taken the title screen away.
// Nothing moves them until the player does, and the title screen is read
// the same way first, so neither picture is caught half drawn.
QImage dealtBoard(rw::XTools& x, const std::string& window)
{
    const auto client = x.geometry(window);
    if (!client || !x.focus(window))
        return {};
    const auto board = [&] {
        const QRect first(snoutsum::layout::tileRect(1, 1).left, snoutsum::layout::tileRect(1, 1).top, 1, 1);
        const auto last = snoutsum::layout::tileRect(snoutsum::kColumns, snoutsum::kRows);
        const QRect tiles = first.united(QRect(last.left, last.top, last.width, last.height));
        return x.screenshot().copy(tiles.translated(client->topLeft()));
    };
    const QImage title = steady(board, QImage());
    if (title.isNull() || !x.keys({"space"}))
        return {};
    return steady(board, title);
}

TEST_F(OnXvfb, SameSeedDealsTheSameBoardAndAnotherSeedAnother)
{
    std::vector<QImage> boards;
    for (const char* seed : {"20241", "20241", "777"}) {
        auto game = start({"--seed", seed}, std::string("seed-") + seed);
        const std::string window = waitForWindow(*game);
        ASSERT_FALSE(window.empty()) << "no game window with --seed " << seed;
        boards.push_back(dealtBoard(*x, window));
        ASSERT_FALSE(boards.back().isNull()) << "the board with --seed " << seed << " could not be read";
        boards.back().save(QString::fromStdString(
            (kLogs / ("seed-" + std::string(seed) + "-" + std::to_string(boards.size()) + ".png")).string()));
        game->stop();
    }
    EXPECT_TRUE(boards[0] == boards[1]) << "--seed 20241 dealt two different boards";
    EXPECT_FALSE(boards[0] == boards[2]) << "--seed 20241 and --seed 777 dealt the same board";
}

} // namespace
