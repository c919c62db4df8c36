// The steps of one game played in a real window, whichever host drew it: a
// test suite starts the game under a private X server, then its tests call
// these steps in order. A step that cannot start because an earlier one
// failed is skipped, and a failing step keeps its screenshots.
#pragma once

#include "screen/version.h"
#include "tests/e2e/game_checks.h"
#include "tests/e2e/screen_reading.h"
#include "tests/e2e/x_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rw {

// The caption: the name, an ideographic space, "ver" and the build's version.
inline const std::string kWindowName = std::string("Snoutsum\u3000ver") + snoutsum::version::kText;

// Everything one game needs, torn down in the right order: the game before
// the window manager and the display it was shown on.
struct GameSession {
    std::string outDir; // screenshots of failing steps and the programs' logs
    std::string runtimeDir;
    std::unique_ptr<XServer> server;
    std::unique_ptr<ChildProcess> windowManager;
    std::unique_ptr<XTools> x;
    std::unique_ptr<ChildProcess> game;
    std::string window;
    QRect client;
    DigitReader digits;
    QImage firstTitle;
    Board board{};
    Clock::time_point started;
    int expectedScore = 0;
    // Steps that later steps build on.
    bool titleSeen = false, boardShown = false, gameOverSeen = false, titleBack = false;

    GameSession() = default;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    QImage grabScreen() const { return x->screenshot(); }
    QImage grabClient() const;
    // What a program started on the session's display gets.
    Environment programEnvironment() const;
};

// The program a test was built to run, unless the environment variable
// names another build to run the same checks against.
std::string programUnderTest(const char* overrideVariable, const std::string& built);

// Starts a session: an empty directory for this run's pictures and logs, a
// private runtime directory, the X server and, if asked, openbox on it.
// Null, with the reason in `error`, when any of it fails.
std::unique_ptr<GameSession> startSession(const std::string& outDir, bool withWindowManager, std::string& error);

// A session with the game started in it and its window found, waited for
// up to `timeout`; null, with the reason in `error`, when any of it fails.
std::unique_ptr<GameSession> startGame(const std::string& outDir, bool withWindowManager,
                                       const std::vector<std::string>& argv, Millis timeout, std::string& error);

// Waits for one visible window named like the game that is not in `known`,
// while the program that should show it runs; empty, with the reason in
// `error`, if none shows in time.
std::string waitForGameWindow(const XTools& x, ChildProcess& program, const std::vector<std::string>& known,
                              Millis timeout, const std::string& logPath, std::string& error);

class PlayedGame : public ::testing::Test {
protected:
    // Set by the suite's SetUpTestSuite; `setupError` says why when it is not.
    inline static std::unique_ptr<GameSession> session;
    inline static std::string setupError;

    void SetUp() override;
    void TearDown() override;

    // The steps, in the order of a game.
    void expectCaptionAndSize();
    // The window's frame, if a window manager drew one, centred on the
    // screen to within the tolerance in pixels.
    void expectCentred(double tolerance);
    void expectTitleScreen();
    void startWithAKey();
    void walkTheCursorToTheEdges();
    void watchThePigClimb();
    void swapWithZ();
    // The box's text is read with references drawn by these renderers, in
    // the faces the host's message box may use.
    void waitForTheScoreMessage(const std::vector<TextRenderer>& messageFaces);
    void dismissWithEnter();
    void closeTheWindow();

    // Keeps a picture to save if the test fails.
    QImage keep(const std::string& name, const QImage& image);
    // Screenshots of an area of the screen until the condition holds or time
    // runs out; the last one is kept either way.
    QImage waitForArea(const std::string& name, const QRect& area, const std::function<bool(const QImage&)>& ok,
                       Millis timeout);
    // The same for the game's drawing area.
    QImage waitForClient(const std::string& name, const std::function<bool(const QImage&)>& ok, Millis timeout)
    {
        return waitForArea(name, session->client, ok, timeout);
    }
    // Waits for the cursor at a place and checks that it stays there, so
    // that a key still on its way cannot go unnoticed.
    void expectCursorSettlesAt(const std::string& name, int column, int upperRow);
    bool press(const std::vector<std::string>& keys) { return session->x->keys(keys); }
    // Reads all 20 digits; any unclear tile fails the test with what was seen.
    Board readBoard(const QImage& client);

private:
    std::vector<std::pair<std::string, QImage>> shots_;
    double worstFit_ = 0, closestRival_ = 1e9; // over the digits read
};

} // namespace rw
