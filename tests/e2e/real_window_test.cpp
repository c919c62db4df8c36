// One game in a real window: the program under a private Xvfb, driven by real
// X key events (XTest) and judged from screenshots of its drawing area.
// The tests of the suite are the steps of that one game and run in order;
// a step that cannot start because an earlier one failed is skipped.
#include "tests/e2e/game_steps.h"

#include <QFont>
#include <QGuiApplication>

#include <algorithm>

using namespace rw;
using namespace std::chrono_literals;

namespace {

// The game built with the test; SNOUTSUM_GAME_UNDER_TEST names another
// build to run the same checks against.
std::string gamePath() { return programUnderTest("SNOUTSUM_GAME_UNDER_TEST", SNOUTSUM_GAME); }

class RealWindow : public PlayedGame {
protected:
    static void SetUpTestSuite()
    {
        // No window manager: the game must place itself, and the drawing
        // area is all there is of the window.
        session = startGame(FAILED_SHOTS_DIR, false, {gamePath()}, 15s, setupError);
    }
    static void TearDownTestSuite() { session.reset(); }
};

TEST_F(RealWindow, OpensCentredOnTheTitleScreenWithItsCaption)
{
    expectCaptionAndSize();
    // With no frame the drawing area itself is centred, to the pixel
    // (allowing one for rounding the odd width).
    expectCentred(1.0);
    expectTitleScreen();
}

TEST_F(RealWindow, FirstKeyShowsTheBoardWithTheCursorUnmoved) { startWithAKey(); }

TEST_F(RealWindow, ArrowsMoveTheCursorAndStopAtTheEdges) { walkTheCursorToTheEdges(); }

TEST_F(RealWindow, PigClimbsThePoleWhileTheBoardIsPlayed) { watchThePigClimb(); }

TEST_F(RealWindow, ZSwapsTheTwoDigitsUnderTheCursor) { swapWithZ(); }

TEST_F(RealWindow, LeftAloneTheGameEndsWithAScoreMessage)
{
    // The message box uses the toolkit's default face, which depends on the
    // fonts installed; the default here is the same one, found the same way.
    QStringList faces{QGuiApplication::font().family(), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("IPAPGothic")};
    faces.removeDuplicates();
    std::vector<TextRenderer> renderers;
    for (const QString& face : faces)
        renderers.push_back(qtRenderer(face));
    waitForTheScoreMessage(renderers);
}

TEST_F(RealWindow, EnterDismissesTheMessageAndTheSameTitleReturns) { dismissWithEnter(); }

TEST_F(RealWindow, ClosingTheWindowEndsTheProgramWithStatusZero) { closeTheWindow(); }

TEST(WithoutADisplay, TheGameSaysSoInOneLineAndExitsWithStatusOne)
{
    Environment env = Environment::inherited();
    env.unset("DISPLAY");
    env.unset("WAYLAND_DISPLAY");
    env.unset("QT_QPA_PLATFORM");
    const CommandResult r = runCommand({gamePath()}, env, 10000ms);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "stderr:\n" << r.err;
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_TRUE(r.out.empty()) << r.out;
}

} // namespace
