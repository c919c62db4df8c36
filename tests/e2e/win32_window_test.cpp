// One game of the Windows program in a real window: Snoutsum.exe under Wine,
// on a private Xvfb with openbox managing the windows as a desktop would,
// driven by real X key events (XTest) and judged from screenshots. The steps
// are those of the Linux game's real-window test, plus what only this host
// can get wrong: the window style as X sees it, the frame's place on the
// screen, and every pixel it draws that the Qt host draws too. It is started
// with --seed, and deals what the rules deal from that seed, as the Linux
// game does (the storm test checks that one), and the same again when
// started a second time.
#include "host/clock_random.h"
#include "host/host_services.h"
#include "rules/game.h"
#include "tests/e2e/game_steps.h"
#include "tests/e2e/wine_text.h"
#include "tests/e2e/x_close.h"
#include "tests/e2e/x_properties.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <thread>

using namespace rw;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kSeed = 4242;

// The first board the rules deal from a seed, with no window at all.
class DealOnly final : public snoutsum::HostServices {
public:
    explicit DealOnly(std::uint32_t seed) : random_(seed) {}
    void setKeyGate(bool) override {}
    void setTimerInterval(snoutsum::TimerId, int) override {}
    void setTileText(int, const std::string&) override {}
    void setTileColour(int, snoutsum::TileColour) override {}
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

Board dealtBy(std::uint32_t seed)
{
    DealOnly host(seed);
    snoutsum::Game game(host);
    game.Form_Load();
    Board b{};
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r)
            b[c][r] = game.cells[static_cast<size_t>(snoutsum::tileIndex(c, r))];
    return b;
}

// The program the build was configured with; SNOUTSUM_WINDOWS_EXE_UNDER_TEST
// names another one to run the same checks against.
std::string exePath() { return programUnderTest("SNOUTSUM_WINDOWS_EXE_UNDER_TEST", SNOUTSUM_WINDOWS_EXE); }

// The test's own Wine prefix, made by tools/wine-run on first use.
Environment wineEnvironment()
{
    Environment env = Environment::inherited();
    env.set("WINEPREFIX", WINE_PREFIX);
    env.set("WINEDEBUG", "-all");
    return env;
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

class Win32Window : public PlayedGame {
protected:
    static void SetUpTestSuite()
    {
        const std::string exe = exePath();
        if (!QFileInfo::exists(QString::fromStdString(exe))) {
            setupError = exe + " does not exist (make windows builds it)";
            return;
        }
        // A window manager, as on a desktop: Wine leaves the frame to it,
        // and hands it the window's style as hints. A new prefix first takes
        // wineboot some 10 s, more on a busy machine.
        session = startGame(FAILED_SHOTS_DIR, true, {WINE_RUN, WINE_PREFIX, exe, "--seed", std::to_string(kSeed)},
                            45s, setupError);
    }

    static void TearDownTestSuite()
    {
        session.reset();
        // The prefix's server lingers for a few seconds after its last
        // program; the next run should start from nothing.
        runCommand({"wineserver", "-k"}, wineEnvironment(), 10s);
    }
};

TEST_F(Win32Window, OpensWithItsCaptionAtItsSize)
{
    expectCaptionAndSize();
    // The name as the window set it, not as a conversion of it.
    EXPECT_EQ(utf8Name(session->x->display(), std::stoul(session->window)).value_or("(none)"), kWindowName);
}

TEST_F(Win32Window, ItsStyleAllowsNoResizingMinimisingOrMaximising)
{
    const std::string& display = session->x->display();
    const unsigned long window = std::stoul(session->window);
    // openbox gives every window its minimise and maximise buttons whatever it
    // asks for, so the frame's picture proves nothing: what the window itself
    // tells X does.
    const auto bounds = sizeBounds(display, window);
    ASSERT_TRUE(bounds.has_value()) << "no WM_NORMAL_HINTS";
    const std::pair<int, int> clientSize{kClientWidth, kClientHeight};
    EXPECT_EQ(bounds->min.value_or(std::pair{0, 0}), clientSize) << "smallest size";
    EXPECT_EQ(bounds->max.value_or(std::pair{0, 0}), clientSize) << "largest size";

    const auto hints = motifHints(display, window);
    ASSERT_TRUE(hints.has_value()) << "no _MOTIF_WM_HINTS";
    ASSERT_TRUE(hints->functions.has_value()) << "_MOTIF_WM_HINTS names no functions";
    ASSERT_TRUE(hints->decorations.has_value()) << "_MOTIF_WM_HINTS names no decorations";
    const unsigned long functions = *hints->functions, decorations = *hints->decorations;
    // Not "all but ...": the bits are what is allowed.
    EXPECT_EQ(functions & motif::kFuncAll, 0u);
    EXPECT_EQ(decorations & motif::kDecorAll, 0u);
    struct Bit {
        const char* name;
        unsigned long set, bit;
        bool wanted;
    };
    const Bit bits[] = {
        {"move", functions, motif::kFuncMove, true},
        {"close", functions, motif::kFuncClose, true},
        {"resize", functions, motif::kFuncResize, false},
        {"minimise", functions, motif::kFuncMinimize, false},
        {"maximise", functions, motif::kFuncMaximize, false},
        {"title bar", decorations, motif::kDecorTitle, true},
        {"window menu", decorations, motif::kDecorMenu, true},
        {"sizing border", decorations, motif::kDecorResizeHandle, false},
        {"minimise box", decorations, motif::kDecorMinimize, false},
        {"maximise box", decorations, motif::kDecorMaximize, false},
    };
    for (const Bit& b : bits)
        EXPECT_EQ((b.set & b.bit) != 0, b.wanted) << b.name;

    // What the window manager made of it: the window can be closed and moved
    // but never resized or maximised.
    const auto actions = atomList(display, window, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(contains(actions, "_NET_WM_ACTION_CLOSE"));
    for (const char* never :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(contains(actions, never)) << never;
}

TEST_F(Win32Window, OpensCentredWithItsFrame)
{
    // The program centres its outer window by Windows' idea of the frame,
    // which Wine takes from its own metrics; openbox draws its own, a pixel
    // or two thinner on each side. Either way the window sits in the middle.
    expectCentred(3.0);
}

TEST_F(Win32Window, ShowsTheTitleScreenFirst) { expectTitleScreen(); }

TEST_F(Win32Window, FirstKeyShowsTheBoardWithTheCursorUnmoved) { startWithAKey(); }

TEST_F(Win32Window, DrawsWhatTheQtHostDrawsButTheText)
{
    if (!session->boardShown)
        GTEST_SKIP() << "the board was not shown";
    const QImage win32 = keep("win32", session->grabClient());
    ASSERT_EQ(tileColours(win32), cursorAt(3, 4));

    // The Linux game on the same screen, in the same phase: just started
    // with the same seed, the cursor where it starts.
    const std::string log = session->outDir + "/qt-game-stderr.log";
    ChildProcess qtGame({SNOUTSUM_GAME, "--seed", std::to_string(kSeed)}, session->programEnvironment(), log);
    std::string error;
    const std::string qtWindow = waitForGameWindow(*session->x, qtGame, {session->window}, 15s, log, error);
    ASSERT_FALSE(qtWindow.empty()) << "the Linux game: " << error;
    const auto qtClient = session->x->geometry(qtWindow);
    ASSERT_TRUE(qtClient.has_value());
    const auto waitForQt = [&](const std::string& name, const std::function<bool(const QImage&)>& ok) {
        return waitForArea(name, *qtClient, ok, 5000ms);
    };
    waitForQt("qt-title", [](const QImage& i) { return countColour(i, kNameColour, i.rect()) > 150; });
    ASSERT_TRUE(session->x->focus(qtWindow));
    ASSERT_TRUE(press({"Left"}));
    waitForQt("qt-board", [](const QImage& i) { return tileColours(i) == cursorAt(3, 4); });
    std::this_thread::sleep_for(300ms);
    const QImage qt = keep("qt", session->grabScreen().copy(*qtClient));
    ASSERT_EQ(tileColours(qt), cursorAt(3, 4)) << "the Linux game did not start";
    // Started with the same seed, the Linux game deals the same board.
    EXPECT_EQ(boardText(readBoard(qt)), boardText(session->board));

    ASSERT_TRUE(requestClose(session->server->display(), std::stoul(qtWindow)));
    EXPECT_EQ(qtGame.waitForExit(5000ms).value_or(-2), 0) << "the Linux game did not end";
    ASSERT_TRUE(session->x->focus(session->window));

    const HostComparison comparison = compareHosts(qt, win32);
    std::cerr << "against the Qt host: " << comparison.describe(0);
    EXPECT_TRUE(comparison.same()) << comparison.describe(40);
}

TEST_F(Win32Window, DealsTheBoardTheRulesDealFromItsSeed)
{
    if (!session->boardShown)
        GTEST_SKIP() << "the board was not shown";
    EXPECT_EQ(boardText(session->board), boardText(dealtBy(kSeed)));
}

TEST_F(Win32Window, ArrowsMoveTheCursorAndStopAtTheEdges) { walkTheCursorToTheEdges(); }

TEST_F(Win32Window, PigClimbsThePoleWhileTheBoardIsPlayed) { watchThePigClimb(); }

TEST_F(Win32Window, ZSwapsTheTwoDigitsUnderTheCursor) { swapWithZ(); }

TEST_F(Win32Window, LeftAloneTheGameEndsWithAScoreMessage)
{
    // Message boxes are in Tahoma: Wine's own copy when it is installed, and
    // where it is not, the face Wine links it to, DejaVu Sans.
    std::vector<TextRenderer> renderers;
    const CommandResult dejaVu =
        runCommand({"fc-match", "-f", "%{file}", "DejaVu Sans"}, Environment::inherited(), 5s);
    if (dejaVu.ok() && !dejaVu.out.empty())
        renderers.push_back(wineRenderer(dejaVu.out));
    for (const char* tahoma : {"/usr/share/wine/fonts/tahoma.ttf"})
        if (QFileInfo::exists(QString::fromUtf8(tahoma)))
            renderers.push_back(wineRenderer(tahoma));
    ASSERT_FALSE(renderers.empty()) << "no face to read the message with";
    waitForTheScoreMessage(renderers);
}

TEST_F(Win32Window, EnterDismissesTheMessageAndTheSameTitleReturns) { dismissWithEnter(); }

TEST_F(Win32Window, ClosingTheWindowEndsTheProgramWithStatusZero) { closeTheWindow(); }

// Started again with the same seed, read from the screen again: the same
// board as the first start, which was the rules' board for that seed.
TEST_F(Win32Window, StartedAgainWithTheSameSeedItDealsTheSameBoard)
{
    if (!session->boardShown)
        GTEST_SKIP() << "the board was not shown";
    const std::string log = session->outDir + "/second-start-stderr.log";
    ChildProcess again({WINE_RUN, WINE_PREFIX, exePath(), "--seed", std::to_string(kSeed)},
                       session->programEnvironment(), log);
    std::string error;
    // The first window is gone (the close above waited for the exit); its
    // id may well be the new one's, as X hands a new client a freed range.
    const std::string window = waitForGameWindow(*session->x, again, {}, 45s, log, error);
    ASSERT_FALSE(window.empty()) << error;
    const auto client = session->x->geometry(window);
    ASSERT_TRUE(client.has_value());
    waitForArea(
        "again-title", *client, [](const QImage& i) { return countColour(i, kNameColour, i.rect()) > 150; },
        15000ms);
    ASSERT_TRUE(session->x->focus(window));
    ASSERT_TRUE(press({"Left"}));
    const QImage board = waitForArea(
        "again-board", *client, [](const QImage& i) { return tileColours(i) == cursorAt(3, 4); }, 5000ms);
    ASSERT_EQ(tileColours(board), cursorAt(3, 4)) << "the second game did not start";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(boardText(readBoard(keep("again-board-read", session->grabScreen().copy(*client)))),
              boardText(dealtBy(kSeed)))
        << "the first start dealt that board (the swaps since have changed it)";
    ASSERT_TRUE(requestClose(session->server->display(), std::stoul(window)));
    EXPECT_EQ(again.waitForExit(5000ms).value_or(-2), 0);
}

} // namespace
