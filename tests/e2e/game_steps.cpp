#include "tests/e2e/game_steps.h"

#include "tests/e2e/x_close.h"
#include "tests/e2e/x_properties.h"

#include <QByteArray>
#include <QColor>
#include <QDir>

#include <stdlib.h>

#include <algorithm>
#include <iostream>
#include <thread>

using namespace std::chrono_literals;

namespace rw {

namespace {

// 1281 ticks of 16 ms at score 0 take the pig to the top: 20.5 s from the
// first key. The clock starts once xdotool has sent the key, a moment after
// the game got it; the message is seen a little after it opens (the search
// for it runs every 100 ms, on a machine that may be busy).
constexpr double kGameOverSeconds = 20.5;
constexpr double kGameOverEarliest = kGameOverSeconds - 0.5;
constexpr double kGameOverLatest = kGameOverSeconds + 1.5;

// As Reading::clear() has it: a distance a right reading stays within.
constexpr double kFits = 0.45;

// The pixels of two pictures that differ outside an area.
int differingOutside(const QImage& a, const QImage& b, const QRect& leftOut)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += !leftOut.contains(x, y) && a.pixel(x, y) != b.pixel(x, y);
    return n;
}

int differing(const QImage& a, const QImage& b) { return differingOutside(a, b, QRect()); }

// A window's area on the screen with its frame, when a window manager drew one.
QRect withFrame(const XTools& x, const std::string& window, const QRect& area)
{
    const auto extents = frameExtents(x.display(), std::stoul(window));
    return extents ? area.adjusted(-extents->left, -extents->top, extents->right, extents->bottom) : area;
}

} // namespace

GameSession::~GameSession()
{
    game.reset(); // before its display goes
    windowManager.reset();
    server.reset();
    if (!runtimeDir.empty())
        QDir(QString::fromStdString(runtimeDir)).removeRecursively();
}

QImage GameSession::grabClient() const
{
    const QImage screen = grabScreen();
    return screen.isNull() ? screen : screen.copy(client);
}

Environment GameSession::programEnvironment() const
{
    Environment env = x->environment();
    env.set("XDG_RUNTIME_DIR", runtimeDir);
    return env;
}

std::string programUnderTest(const char* overrideVariable, const std::string& built)
{
    const QByteArray other = qgetenv(overrideVariable);
    return other.isEmpty() ? built : other.toStdString();
}

std::unique_ptr<GameSession> startSession(const std::string& outDir, bool withWindowManager, std::string& error)
{
    auto s = std::make_unique<GameSession>();
    s->outDir = outDir;
    // Only this run's pictures and logs, so none of an earlier run mislead.
    QDir(QString::fromStdString(outDir)).removeRecursively();
    QDir().mkpath(QString::fromStdString(outDir));
    char runtimeTemplate[] = "/tmp/snoutsum-rw-XXXXXX";
    if (mkdtemp(runtimeTemplate) == nullptr) {
        error = "mkdtemp failed";
        return nullptr;
    }
    s->runtimeDir = runtimeTemplate;
    try {
        s->server = std::make_unique<XServer>(outDir + "/xvfb.log");
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    s->x = std::make_unique<XTools>(s->server->display());
    if (withWindowManager) {
        s->windowManager = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"}, s->x->environment(),
                                                          outDir + "/openbox.log");
        const auto deadline = Clock::now() + 10s;
        while (!windowManagerRunning(s->x->display())) {
            if (Clock::now() > deadline || s->windowManager->waitForExit(0ms)) {
                error = "openbox did not take over the screen (see " + outDir + "/openbox.log)";
                return nullptr;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    return s;
}

std::unique_ptr<GameSession> startGame(const std::string& outDir, bool withWindowManager,
                                       const std::vector<std::string>& argv, Millis timeout, std::string& error)
{
    auto s = startSession(outDir, withWindowManager, error);
    if (!s)
        return nullptr;
    const std::string log = outDir + "/game-stderr.log";
    s->game = std::make_unique<ChildProcess>(argv, s->programEnvironment(), log);
    s->window = waitForGameWindow(*s->x, *s->game, {}, timeout, log, error);
    if (s->window.empty())
        return nullptr;
    const auto geometry = s->x->geometry(s->window);
    if (!geometry) {
        error = "no geometry for window " + s->window;
        return nullptr;
    }
    s->client = *geometry;
    return s;
}

std::string waitForGameWindow(const XTools& x, ChildProcess& program, const std::vector<std::string>& known,
                              Millis timeout, const std::string& logPath, std::string& error)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        std::vector<std::string> found = x.findVisible("^Snoutsum");
        std::erase_if(found, [&](const std::string& w) { return std::count(known.begin(), known.end(), w) > 0; });
        if (found.size() == 1)
            return found.front();
        if (program.waitForExit(0ms)) {
            error = "the game ended at start-up (see " + logPath + ")";
            return {};
        }
        std::this_thread::sleep_for(100ms);
    }
    error = "no new visible window named Snoutsum within " +
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) + " s";
    return {};
}

void PlayedGame::SetUp()
{
    // Xvfb, openbox, xdotool and import are installed with everything else,
    // so a missing window is a failure, not a reason to skip.
    if (!session)
        FAIL() << "no game window: " << setupError;
}

void PlayedGame::TearDown()
{
    // REAL_WINDOW_KEEP_SHOTS=1 keeps the pictures of passing steps too.
    const bool keepAll = qEnvironmentVariableIsSet("REAL_WINDOW_KEEP_SHOTS");
    if ((!HasFailure() && !keepAll) || shots_.empty() || !session)
        return;
    const QString dir = QString::fromStdString(session->outDir);
    QDir().mkpath(dir);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    for (const auto& [name, image] : shots_) {
        const QString path = QStringLiteral("%1/%2-%3.png")
                                 .arg(dir, QString::fromStdString(info->name()), QString::fromStdString(name));
        image.save(path);
        std::cerr << "saved " << path.toStdString() << "\n";
    }
}

QImage PlayedGame::keep(const std::string& name, const QImage& image)
{
    shots_.emplace_back(name, image);
    return image;
}

QImage PlayedGame::waitForArea(const std::string& name, const QRect& area,
                               const std::function<bool(const QImage&)>& ok, Millis timeout)
{
    const auto deadline = Clock::now() + timeout;
    QImage image;
    do {
        const QImage screen = session->grabScreen();
        image = screen.isNull() ? screen : screen.copy(area);
        if (!image.isNull() && ok(image))
            break;
        std::this_thread::sleep_for(50ms);
    } while (Clock::now() < deadline);
    return keep(name, image);
}

void PlayedGame::expectCursorSettlesAt(const std::string& name, int column, int upperRow)
{
    const std::string want = cursorAt(column, upperRow);
    QImage seen = waitForClient(
        name, [&](const QImage& i) { return tileColours(i) == want; }, 3000ms);
    std::this_thread::sleep_for(300ms);
    seen = keep(name + "-settled", session->grabClient());
    EXPECT_EQ(tileColours(seen), want) << "cursor expected at column " << column << ", rows " << upperRow << "-"
                                       << upperRow + 1;
}

Board PlayedGame::readBoard(const QImage& client)
{
    Board b{};
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r) {
            const Reading rd = session->digits.read(client, c, r);
            worstFit_ = std::max(worstFit_, rd.distance);
            closestRival_ = std::min(closestRival_, rd.runnerUpDistance);
            if (rd.clear()) {
                b[c][r] = rd.text.toInt();
            } else {
                ADD_FAILURE() << "tile column " << c << " row " << r << " not readable: best "
                              << rd.text.toStdString() << " at " << rd.distance << ", then "
                              << rd.runnerUp.toStdString() << " at " << rd.runnerUpDistance << "\n"
                              << whiteInk(client, DigitReader::innerArea(c, r)).art();
            }
        }
    return b;
}

void PlayedGame::expectCaptionAndSize()
{
    EXPECT_EQ(session->x->windowName(session->window), kWindowName);
    EXPECT_EQ(session->client.size(), QSize(kClientWidth, kClientHeight));
}

void PlayedGame::expectCentred(double tolerance)
{
    const QRect outer = withFrame(*session->x, session->window, session->client);
    // QRect's right and bottom are the last pixels inside, hence the + 1.
    EXPECT_NEAR((outer.left() + outer.right() + 1) / 2.0, 1024 / 2.0, tolerance)
        << "horizontal centre of " << outer.width() << " x " << outer.height() << " at " << outer.x() << ","
        << outer.y();
    EXPECT_NEAR((outer.top() + outer.bottom() + 1) / 2.0, 768 / 2.0, tolerance)
        << "vertical centre of " << outer.width() << " x " << outer.height() << " at " << outer.x() << ","
        << outer.y();
}

void PlayedGame::expectTitleScreen()
{
    // The first picture must be the settled title, not a half-drawn frame:
    // wait for the name, then take the picture that the end of the game is
    // compared with.
    const QImage title = waitForClient(
        "title", [](const QImage& i) { return countColour(i, kNameColour, i.rect()) > 150; }, 5000ms);
    std::this_thread::sleep_for(300ms);
    session->firstTitle = keep("title-settled", session->grabClient());
    const QImage& t = session->firstTitle;
    ASSERT_FALSE(t.isNull());
    EXPECT_EQ(t, title) << "the title screen changed by itself";

    EXPECT_GT(countColour(t, kNameColour, kNameArea), 150) << "the name in its colour";
    EXPECT_GT(countColour(t, kShadowColour, kNameArea), 30) << "the name's shadow";
    // The name is drawn over its shadow: the shadow shows exactly where the
    // name moved 3 pixels right and down is not covered by the name itself.
    EXPECT_EQ(nameShadow(t, kNameArea).misplaced, 0) << "shadow pixels not at +3,+3 of the name";
    const QRect below(0, kNameArea.bottom() + 1, kClientWidth, kClientHeight - kNameArea.height());
    EXPECT_GT(whiteInk(t, below).total(), 150.0f) << "the key list";
    // Nothing of the board, the cursor, the pole or the pig shows through.
    // (Smoothed white text has grey pixels too, but never a long line of them.)
    EXPECT_EQ(countColour(t, kBlue, t.rect()), 0) << "the cursor";
    EXPECT_EQ(countColour(t, kTileBorder, t.rect()), 0) << "the tiles' border lines";
    EXPECT_LT(longestGreyRun(t), 10) << "the pole";
    EXPECT_EQ(countColour(t, kPigPink, t.rect()), 0) << "the pig";
    EXPECT_EQ(countColour(t, kNameColour, below), 0);
    session->titleSeen = !HasFailure();
}

void PlayedGame::startWithAKey()
{
    if (!session->titleSeen)
        GTEST_SKIP() << "the title screen was not seen";
    ASSERT_TRUE(session->x->focus(session->window));
    // Left: if the starting key also moved the cursor, it would be in column 2.
    ASSERT_TRUE(press({"Left"}));
    session->started = Clock::now();
    expectCursorSettlesAt("board", 3, 4);

    const QImage board = keep("board-read", session->grabClient());
    EXPECT_EQ(countColour(board, kNameColour, board.rect()), 0) << "the title must be gone";
    session->board = readBoard(board);
    std::cerr << "digits read: worst fit " << worstFit_ << ", nearest other digit " << closestRival_ << "\n"
              << boardText(session->board);
    // The pole: 5 pixels wide, centred on x 140, above the pig.
    for (int y = 24; y <= 100; y += 4) {
        EXPECT_EQ(QColor(board.pixel(137, y)), QColor(Qt::black)) << "left of the pole, y " << y;
        for (int x = 138; x <= 142; ++x)
            EXPECT_EQ(QColor(board.pixel(x, y)), QColor(128, 128, 128)) << "the pole at " << x << "," << y;
        EXPECT_EQ(QColor(board.pixel(143, y)), QColor(Qt::black)) << "right of the pole, y " << y;
    }
    EXPECT_GT(whiteInk(board, kScoreValue).total(), 10.0f) << "the score";
    // The later steps need the cursor where it starts and every digit read.
    session->boardShown = tileColours(board) == cursorAt(3, 4) && everyDigitRead(session->board);
}

void PlayedGame::walkTheCursorToTheEdges()
{
    if (!session->boardShown)
        GTEST_SKIP() << "the board was not shown";
    struct Step {
        const char* key;
        int times;
        int column, upperRow; // where the cursor ends
    };
    // Each run presses once or twice more than there is room for.
    const Step steps[] = {{"Left", 3, 1, 4}, {"Up", 4, 1, 1}, {"Right", 5, 4, 1}, {"Down", 5, 4, 4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " x" + std::to_string(s.times));
        ASSERT_TRUE(press(std::vector<std::string>(static_cast<size_t>(s.times), s.key)));
        expectCursorSettlesAt(std::string(s.key), s.column, s.upperRow);
    }
    const QImage after = keep("after-moves", session->grabClient());
    EXPECT_EQ(boardText(readBoard(after)), boardText(session->board)) << "moving changes no digit";
}

void PlayedGame::watchThePigClimb()
{
    if (!session->boardShown)
        GTEST_SKIP() << "the board was not shown";
    const QImage before = keep("pig-before", session->grabClient());
    // 0.1 pixel a tick, a tick every 16 ms: a pixel every 160 ms.
    std::this_thread::sleep_for(1000ms);
    const QImage after = keep("pig-after", session->grabClient());
    const int y0 = pigTop(before), y1 = pigTop(after);
    ASSERT_GE(y0, 0) << "no pig";
    EXPECT_LT(y1, y0) << "the pig must climb";
    // The same sprite, higher up the same column.
    const QImage sprite0 = before.copy(kPigLeft, y0, kPigSize, kPigSize);
    const QImage sprite1 = after.copy(kPigLeft, y1, kPigSize, kPigSize);
    EXPECT_EQ(differing(sprite0, sprite1), 0) << "the pig changed as it climbed";
}

void PlayedGame::swapWithZ()
{
    if (!session->boardShown)
        GTEST_SKIP() << "the board was not shown";
    const Board& b = session->board;
    const SwapPlace place = placeToSwap(b);
    ASSERT_GT(place.column, 0) << "every column holds one digit throughout:\n" << boardText(b);
    const int c = place.column, r = place.upperRow;

    // The cursor is at column 4, rows 4-5.
    std::vector<std::string> moves(static_cast<size_t>(4 - c), "Left");
    moves.insert(moves.end(), static_cast<size_t>(4 - r), "Up");
    if (!moves.empty()) {
        ASSERT_TRUE(press(moves));
        expectCursorSettlesAt("to-swap", c, r);
    }
    Board want = b;
    std::swap(want[c][r], want[c][r + 1]);
    std::string colours = cursorAt(c, r);
    for (int row = 1; row <= 5; ++row)
        if (rowSum(want, row) == 10) {
            // Cleared: red, old digits kept on screen until the slide ends.
            colours.replace(static_cast<size_t>((row - 1) * 5), 4, "RRRR");
            ++session->expectedScore;
        }
    ASSERT_TRUE(press({"z"}));
    const QImage swapped = waitForClient(
        "swapped",
        [&](const QImage& i) {
            return session->digits.read(i, c, r).text.toInt() == want[c][r] &&
                   session->digits.read(i, c, r + 1).text.toInt() == want[c][r + 1];
        },
        3000ms);
    EXPECT_EQ(boardText(readBoard(swapped)), boardText(want))
        << "swapped column " << c << ", rows " << r << "-" << r + 1 << "; before:\n"
        << boardText(b);
    EXPECT_EQ(tileColours(swapped), colours);
    session->board = want;
}

void PlayedGame::waitForTheScoreMessage(const std::vector<TextRenderer>& messageFaces)
{
    if (!session->boardShown)
        GTEST_SKIP() << "the board was not shown";
    std::vector<std::string> found;
    const auto deadline = session->started + 45s;
    while (Clock::now() < deadline) {
        found = session->x->findVisible("^GAME OVER$");
        if (!found.empty())
            break;
        std::this_thread::sleep_for(100ms);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - session->started).count();
    ASSERT_EQ(found.size(), 1u) << "no single GAME OVER window after " << seconds << " s";
    std::cerr << "game over after " << seconds << " s\n";
    // A clear speeds the pig up and slides it back: only a game left alone
    // ends at a known time.
    if (session->expectedScore == 0) {
        EXPECT_GE(seconds, kGameOverEarliest) << "too early for 1281 ticks of 16 ms";
        EXPECT_LE(seconds, kGameOverLatest) << "too late for 1281 ticks of 16 ms";
    }
    EXPECT_EQ(session->x->windowName(found.front()), "GAME OVER");

    const auto box = session->x->geometry(found.front());
    ASSERT_TRUE(box.has_value());
    // The line, and the number on its own: all but the number is the same
    // in every candidate line, so the number decides.
    QStringList lines, numbers;
    for (int s = 0; s <= 19; ++s) {
        numbers << QString::number(s);
        lines << QStringLiteral("SCORE %1").arg(s);
    }
    lines << QStringLiteral("SCORE0") << QStringLiteral("SCORE  0");
    const LineReader reader(messageFaces);
    const QString wantLine = QStringLiteral("SCORE %1").arg(session->expectedScore);
    const QString wantNumber = QString::number(session->expectedScore);
    // Give the box a moment to be drawn.
    Reading line, number;
    QImage screen, dialog;
    const auto readBy = Clock::now() + 3s;
    do {
        screen = session->grabScreen();
        dialog = screen.copy(*box);
        line = reader.read(dialog, lines);
        number = reader.readLastWord(dialog, numbers);
        if (line.text == wantLine && number.clear() && number.text == wantNumber)
            break;
        std::this_thread::sleep_for(200ms);
    } while (Clock::now() < readBy);
    keep("message-screen", screen);
    keep("message", dialog);
    for (const auto& [what, r] : {std::pair{"message", &line}, std::pair{"number", &number}})
        std::cerr << what << " read as \"" << r->text.toStdString() << "\" (" << r->detail.toStdString()
                  << ", distance " << r->distance << "; next \"" << r->runnerUp.toStdString() << "\" at "
                  << r->runnerUpDistance << ")\n";
    EXPECT_EQ(line.text, wantLine) << "read as " << line.text.toStdString() << " (" << line.detail.toStdString()
                                   << ", distance " << line.distance << ")";
    EXPECT_LE(line.distance, kFits) << "the line fits no reference well";
    EXPECT_EQ(number.text, wantNumber);
    EXPECT_TRUE(number.clear()) << "the number: best " << number.distance << ", runner-up "
                                << number.runnerUp.toStdString() << " at " << number.runnerUpDistance;

    // Wine may map the box at its dialog's first size and fit it to its text
    // a moment later (seen on a loaded machine): judge the box it settles at.
    auto settled = box;
    auto unchangedSince = Clock::now();
    for (const auto settleBy = Clock::now() + 3s;
         Clock::now() < settleBy && Clock::now() - unchangedSince < 500ms;) {
        std::this_thread::sleep_for(100ms);
        const auto now = session->x->geometry(found.front());
        if (now && now != settled) {
            settled = now;
            unchangedSince = Clock::now();
        }
    }
    if (settled != box)
        std::cerr << "the box was mapped at " << box->width() << "x" << box->height() << " and settled at "
                  << settled->width() << "x" << settled->height() << "\n";
    // While the box is open the game stands still: what shows of the board
    // around the box stays as it is.
    const QRect clientArea(QPoint(), session->client.size());
    const QRect boxInClient = withFrame(*session->x, found.front(), *settled)
                                  .translated(-session->client.topLeft())
                                  .intersected(clientArea);
    EXPECT_LT(boxInClient.width() * boxInClient.height(), clientArea.width() * clientArea.height() / 2)
        << "the box hides most of the board";
    const QImage still = keep("still-before", session->grabClient());
    std::this_thread::sleep_for(1000ms);
    const QImage later = keep("still-after", session->grabClient());
    EXPECT_EQ(differingOutside(still, later, boxInClient), 0) << "the board changed behind the box";
    session->gameOverSeen = true;
}

void PlayedGame::dismissWithEnter()
{
    if (!session->gameOverSeen)
        GTEST_SKIP() << "no game-over message";
    const auto boxes = session->x->findVisible("^GAME OVER$");
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(session->x->focus(boxes.front()));
    ASSERT_TRUE(press({"Return"}));
    const QImage& first = session->firstTitle;
    const QImage back = waitForClient(
        "title-again", [&](const QImage& i) { return i == first; }, 3000ms);
    EXPECT_TRUE(session->x->findVisible("^GAME OVER$").empty()) << "the message is still open";
    EXPECT_TRUE(back == first) << differing(back, first) << " pixels differ from the first title screen";
    if (HasFailure())
        keep("title-first", first);

    // The climb stopped with the message: no second message, no change.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(session->x->findVisible("^GAME OVER$").empty()) << "a second game-over message";
    EXPECT_TRUE(keep("title-later", session->grabClient()) == first) << "the title screen changed";
    EXPECT_EQ(session->x->windowName(session->window), kWindowName);
    session->titleBack = !HasFailure();
}

void PlayedGame::closeTheWindow()
{
    if (!session->titleBack)
        GTEST_SKIP() << "the game did not come back to its title";
    ASSERT_TRUE(requestClose(session->server->display(), std::stoul(session->window)));
    const auto status = session->game->waitForExit(5000ms);
    ASSERT_TRUE(status.has_value()) << "still running 5 s after the close request";
    EXPECT_EQ(*status, 0);
}

} // namespace rw
