// The real window, the Qt painter and the Qt host services, drawn offscreen
// and checked pixel by pixel, and the window as a screen reader finds it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QRawFont>
#include <QTimer>
#include <string_view>
#include <utility>
#include <vector>

#include "host/qt/faces.h"
#include "host/qt/form1.h"
#include "host/qt/form1_accessible.h"
#include "host/qt/monotonic_wake.h"
#include "host/qt/qt_convert.h"
#include "host/qt/qt_host.h"
#include "host/qt/qt_painter.h"
#include "host/qt/scaling.h"
#include "host/ticker.h"
#include "rules/game.h"
#include "screen/art/pictures.h"
#include "screen/colours.h"
#include "screen/layout.h"
#include "screen/version.h"
#include "tests/shared/name_shadow.h"
#include "tests/window/window_rig.h"

using namespace snoutsum;
using namespace snoutsum::qt;
using snoutsum::test::rgb;
using snoutsum::test::Window;

namespace {

// Pixels of a rectangle that are not the given colour.
int countOther(const QImage& img, QRect r, QRgb colour)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixel(x, y) != colour;
    return n;
}

bool hasColour(const QImage& img, QRgb colour)
{
    return countOther(img, img.rect(), colour) < img.width() * img.height();
}

QRect tileRect(int c, int r)
{
    const auto t = layout::tileRect(c, r);
    return {t.left, t.top, t.width, t.height};
}

} // namespace

TEST(Form1, IsAFixedWindowWithItsCaptionAndNoMinimiseOrMaximise)
{
    Window w;
    EXPECT_EQ(w.grab().size(), QSize(233, 184)) << "drawn at a scale other than 1";
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Snoutsum\u3000ver") + QString::fromUtf8(version::kText));
    EXPECT_EQ(w.form.size(), QSize(233, 184));
    EXPECT_EQ(w.form.minimumSize(), w.form.maximumSize());
    const auto flags = w.form.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w.form.windowIcon().isNull());
}

TEST(TitleScreen, CoversTheWholeWindowAtStart)
{
    Window w;
    const QImage img = w.grab();
    // Nothing of the board, the score, the pole or the pig shows through.
    EXPECT_FALSE(hasColour(img, rgb(colours::kBlue)));
    EXPECT_FALSE(hasColour(img, rgb(colours::kGrey)));
    EXPECT_FALSE(hasColour(img, rgb(colours::kTileBorder)));
    // What shows is the panel's own picture and nothing else: the panel
    // painted alone, over a colour the window never shows, is the window.
    QImage panelAlone(233, 184, QImage::Format_RGB32);
    panelAlone.fill(qRgb(255, 0, 255));
    QtPainter painter;
    painter.paintOn(panelAlone, 1, [&](Painter& p) { w.form.scene().title().paint(p); });
    EXPECT_EQ(img, panelAlone);
    EXPECT_TRUE(hasColour(img, rgb(colours::kNamePink)));
    EXPECT_TRUE(hasColour(img, rgb(colours::kShadow)));
    EXPECT_TRUE(hasColour(img, rgb(colours::kWhite)));
}

TEST(TitleScreen, ShadowShowsExactlyBelowAndRightOfTheName)
{
    Window w;
    const QImage img = w.grab();
    const auto shadow = test::checkNameShadow(
        [&](int x, int y) {
            const QRgb c = img.pixel(x, y);
            return Rgb{qRed(c), qGreen(c), qBlue(c)};
        },
        img.width(), img.height());
    EXPECT_GT(shadow.shadowPixels, 100);
    EXPECT_EQ(shadow.misplaced, 0);
}

// The name and its shadow stand whole inside the window: their ink ends
// short of the right edge, so no letter is cut.
TEST(TitleScreen, NameAndShadowEndInsideTheWindow)
{
    Window w;
    const QImage img = w.grab();
    int right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == rgb(colours::kNamePink) || img.pixel(x, y) == rgb(colours::kShadow))
                right = std::max(right, x);
    ASSERT_GE(right, 0) << "no name drawn";
    EXPECT_LE(right, img.width() - 1 - 8) << "the name reaches the right edge";
}

TEST(TitleScreen, IsTheSameAfterAnyNumberOfGames)
{
    Window w;
    const QImage first = w.grab();
    for (int game = 0; game < 3; ++game) {
        w.press(Qt::Key_Space);
        w.press(Qt::Key_Z);
        // What the game-over sequence does once the message is dismissed.
        w.host.setTitleVisible(true);
        w.game.Form_Load();
    }
    EXPECT_EQ(w.grab(), first);
}

TEST(TitleScreen, KeyListFaceHasEveryGlyph)
{
    // A character missing from the face would come out as a box.
    const QRawFont face = QRawFont::fromFont(titleFont(layout::pointsToPixels(10)));
    ASSERT_TRUE(face.isValid());
    for (const char32_t ch : std::u32string_view(U"｢｣･↑↓←→zupdownleftrightexchange"))
        EXPECT_TRUE(face.supportsCharacter(ch)) << "U+" << std::hex << static_cast<unsigned>(ch);
}

// The title panel on a window of the game's size, placed in different ways
// against the window's edges.
struct PanelPlace {
    const char* name;
    QRect outer; // the panel, border included, in the window
};

class TitlePanelPlace : public ::testing::TestWithParam<PanelPlace> {};

// A letter drawn on the panel lands on the same window pixels wherever the
// panel stands, and none of it outside the panel's drawing area.
TEST_P(TitlePanelPlace, DrawsWhereAskedAndOnlyInsideTheDrawingArea)
{
    const PanelPlace place = GetParam();
    PictureBox panel;
    panel.setPanelHeight(place.outer.height());
    panel.setPanelWidth(place.outer.width());
    panel.movePanel(place.outer.left(), place.outer.top());
    panel.setBackColour(colours::kBlack);
    panel.setTextColour(colours::kWhite);
    panel.setFontPoints(10);
    // Aimed at window pixel (100, 80), through the border and the panel's place.
    panel.setDrawingPosition(100 - place.outer.left() - layout::kTitleBorder,
                             80 - place.outer.top() - layout::kTitleBorder);
    panel.drawText("X");

    QImage img(233, 184, QImage::Format_RGB32);
    img.fill(rgb(colours::kBlack));
    QtPainter painter;
    painter.paintOn(img, 1, [&](Painter& p) { panel.paint(p); });
    int left = img.width(), top = img.height(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == rgb(colours::kWhite)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
            }
    // The letter's ink starts a little right of and below its cell's corner.
    EXPECT_GE(left, 100);
    EXPECT_LE(left, 104);
    EXPECT_GE(top, 80);
    EXPECT_LE(top, 92);
    const QRect area = place.outer.marginsRemoved(
        QMargins(layout::kTitleBorder, layout::kTitleBorder, layout::kTitleBorder, layout::kTitleBorder));
    EXPECT_LE(right, area.right()) << "ink right of the drawing area";
}

INSTANTIATE_TEST_SUITE_P(Places, TitlePanelPlace,
                         ::testing::Values(PanelPlace{"PastEveryEdge", QRect(-1, -1, 510, 360)},
                                           PanelPlace{"FarUpAndLeft", QRect(-50, -40, 400, 300)},
                                           PanelPlace{"PastTheRightAndBottom", QRect(60, 50, 400, 300)},
                                           PanelPlace{"Inside", QRect(20, 10, 150, 120)},
                                           // Its drawing area ends at x = 103, through the letter.
                                           PanelPlace{"EndingInTheLetter", QRect(20, 10, 85, 120)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Board, StartKeyShowsTilesWithTheCursorBlueAtColumnThreeRowsFourAndFive)
{
    Window w;
    w.press(Qt::Key_Left); // the start key does not move the cursor
    const QImage img = w.grab();
    for (int c = 1; c <= 4; ++c) {
        for (int r = 1; r <= 5; ++r) {
            const bool cursor = c == 3 && (r == 4 || r == 5);
            const QRgb fill = rgb(cursor ? colours::kBlue : colours::kBlack);
            const QRect t = tileRect(c, r);
            // A strip inside the border, clear of the centred digit.
            EXPECT_EQ(countOther(img, QRect(t.left() + 1, t.top() + 1, 31, 3), fill), 0) << c << "," << r;
            EXPECT_EQ(countOther(img, QRect(t.left() + 1, t.top() + 1, 3, 31), fill), 0) << c << "," << r;
        }
    }
}

TEST(Board, NeighbouringTilesShareOneBorderLine)
{
    Window w;
    w.press(Qt::Key_Space);
    const QImage img = w.grab();
    const QRgb border = rgb(colours::kTileBorder);
    // Border lines at x = 8, 40, 72, 104, 136 and y = 16, 48, ..., 176, one pixel each.
    for (int x = 8; x <= 136; x += 32)
        EXPECT_EQ(countOther(img, QRect(x, 16, 1, 161), border), 0) << "column line at x " << x;
    for (int y = 16; y <= 176; y += 32)
        EXPECT_EQ(countOther(img, QRect(8, y, 129, 1), border), 0) << "row line at y " << y;
    // Right beside a shared line is the tiles' own background, not a second line.
    EXPECT_EQ(img.pixel(41, 20), rgb(colours::kBlack));
    EXPECT_EQ(img.pixel(39, 20), rgb(colours::kBlack));
    EXPECT_EQ(img.pixel(7, 20), rgb(colours::kBlack));
    EXPECT_EQ(img.pixel(137, 20), rgb(colours::kBlack));
}

TEST(Board, PoleAndPigStandAtTheirPlaces)
{
    Window w;
    w.press(Qt::Key_Space); // no tick has run, so the pig is where the layout put it
    const QImage img = w.grab();
    const QRgb grey = rgb(colours::kGrey);
    EXPECT_EQ(countOther(img, QRect(138, 18, 5, 126), grey), 0) << "pole above the pig";
    EXPECT_EQ(countOther(img, QRect(138, 144, 2, 32), grey), 0) << "pole left of the pig";
    EXPECT_EQ(countOther(img, QRect(137, 18, 1, 158), rgb(colours::kBlack)), 0);
    EXPECT_EQ(countOther(img, QRect(143, 18, 1, 126), rgb(colours::kBlack)), 0);
    EXPECT_EQ(countOther(img, QRect(138, 17, 5, 1), rgb(colours::kBlack)), 0);
    EXPECT_EQ(countOther(img, QRect(138, 176, 2, 8), rgb(colours::kBlack)), 0);
    EXPECT_EQ(img.copy(140, 144, 32, 32), toQImage(hogPicture()));
}

TEST(Board, ScoreZeroIsRightAligned)
{
    Window w;
    w.press(Qt::Key_Space);
    const QImage img = w.grab();
    const QRect label(184, 32, 33, 17);
    int leftmost = label.right() + 1;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            if (qGray(img.pixel(x, y)) > 128)
                leftmost = std::min(leftmost, x);
    ASSERT_LE(leftmost, label.right()) << "no digit drawn";
    EXPECT_GT(leftmost, label.left() + label.width() / 2);
}

// The painter's fonts: in pixels whatever the desktop's DPI (main() forces
// the font DPI to 120), as many times larger as the scale factor, bold and
// italic as asked, and hard-edged where asked.
struct FontCase {
    Font font;
    int scale;
    bool hardEdged;
    int pixels;
};

class PainterFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(PainterFont, IsSizedInPixelsTimesTheScale)
{
    const FontCase c = GetParam();
    const QFont font = toQFont(c.font, c.scale, c.hardEdged);
    EXPECT_EQ(QFontInfo(font).pixelSize(), c.pixels);
    EXPECT_EQ(font.bold(), c.font.bold);
    EXPECT_EQ(font.italic(), c.font.italic);
    EXPECT_EQ(font.styleStrategy() == QFont::NoAntialias, c.hardEdged);
}

INSTANTIATE_TEST_SUITE_P(Fonts, PainterFont,
                         ::testing::Values(FontCase{{Face::Tile, layout::kTileFontPixels}, 1, false, 27},
                                           FontCase{{Face::Tile, layout::kTileFontPixels}, 3, false, 81},
                                           FontCase{{Face::Tile, layout::kScoreFontPixels}, 2, false, 24},
                                           FontCase{
                                               {Face::Title, layout::pointsToPixels(35), true, true}, 1, true, 47},
                                           FontCase{{Face::Title, layout::pointsToPixels(10)}, 2, true, 26}));

TEST(Fonts, PointsBecomeWholePixels)
{
    EXPECT_EQ(layout::pointsToPixels(35), 47);
    EXPECT_EQ(layout::pointsToPixels(10), 13);
}

struct KeyCase {
    int qtKey;
    int code;
};

class VirtualKeyCode : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyCode, TranslatesAtTheEdge) { EXPECT_EQ(virtualKeyCode(GetParam().qtKey), GetParam().code); }

INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyCode,
    ::testing::Values(KeyCase{Qt::Key_Left, 37}, KeyCase{Qt::Key_Up, 38}, KeyCase{Qt::Key_Right, 39},
                      KeyCase{Qt::Key_Down, 40}, KeyCase{Qt::Key_Z, 90}, KeyCase{Qt::Key_A, 65},
                      KeyCase{Qt::Key_0, 48}, KeyCase{Qt::Key_9, 57}, KeyCase{Qt::Key_Space, 32},
                      KeyCase{Qt::Key_Return, 13}, KeyCase{Qt::Key_Enter, 13}, KeyCase{Qt::Key_Escape, 27},
                      KeyCase{Qt::Key_Shift, 16}, KeyCase{Qt::Key_Control, 17}, KeyCase{Qt::Key_Alt, 18},
                      KeyCase{Qt::Key_F1, key::Unlisted}, KeyCase{Qt::Key_Tab, key::Unlisted}));

TEST(Keys, ReachTheGameAtWindowLevelAndNeverMoveFocus)
{
    Window w;
    w.form.activateWindow();
    w.form.setFocus();
    QWidget* focus = QApplication::focusWidget();
    w.press(Qt::Key_Space);
    w.press(Qt::Key_Tab);
    w.press(Qt::Key_Left);
    w.press(Qt::Key_Up);
    EXPECT_EQ(w.game.curcol, 2);
    EXPECT_EQ(w.game.currow, 3);
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

TEST(Keys, ShiftedZStillExchanges)
{
    Window w;
    w.press(Qt::Key_Space);
    // Keep the exchange from completing a row by making the two values differ
    // only in rows that cannot reach ten.
    w.game.cells[34] = 1;
    w.game.cells[35] = 2;
    for (int c : {1, 2, 4}) {
        w.game.cells[tileIndex(c, 4)] = 1;
        w.game.cells[tileIndex(c, 5)] = 1;
    }
    w.press(Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_EQ(w.game.cells[34], 2);
    EXPECT_EQ(w.form.scene().tileText(34), "2");
    EXPECT_EQ(w.form.scene().tileText(35), "1");
}

TEST(Keys, AreDroppedWhileTheGateIsShut)
{
    Window w;
    w.press(Qt::Key_Space);
    w.host.setKeyGate(false);
    w.press(Qt::Key_Left);
    EXPECT_EQ(w.game.curcol, 3);
}

namespace {

// Lets the window's event loop run for a while, timers and all.
void runFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

TEST(Timers, TickEverySixteenMillisecondsFromTheStartKeyAndStopAtZero)
{
    Window w;
    runFor(100);
    EXPECT_EQ(w.game.pigy, 144) << "the pig climbed before the first key";
    w.press(Qt::Key_Space);
    runFor(480);
    // 30 ticks in 480 ms; allow for a loaded machine but not for 1 ms ticks.
    const double climbed = 144 - w.game.pigy;
    EXPECT_GT(climbed, 0.1 * 20 - 1e-9);
    EXPECT_LT(climbed, 0.1 * 32 + 1e-9);
    w.host.setTimerInterval(TimerId::Timer1, 0);
    const double stopped = w.game.pigy;
    runFor(100);
    EXPECT_EQ(w.game.pigy, stopped);
}

// The wake-up behind the ticks: never before its time, replaced by a later
// setting, silent once stopped, and at once for a time already gone.
TEST(MonotonicWake, WakesOnceNeverEarlyAndOnlyForItsLatestSetting)
{
    using std::chrono::milliseconds;
    std::vector<Ticker::Duration> woke;
    MonotonicWake wake([&] { woke.push_back(Ticker::clock()); });

    const Ticker::Duration due = Ticker::clock() + milliseconds(30);
    wake.wakeAt(Ticker::clock() + milliseconds(10));
    wake.wakeAt(due); // replaces the one at 10 ms
    runFor(100);
    ASSERT_EQ(woke.size(), 1U);
    EXPECT_GE(woke[0], due) << "woke before its due time";

    woke.clear();
    wake.wakeAt(Ticker::clock() + milliseconds(20));
    wake.stop();
    runFor(60);
    EXPECT_TRUE(woke.empty()) << "woke after it was stopped";

    // Passed already, even to before the clock began: wakes on the loop's
    // next pass, once.
    for (const Ticker::Duration past : {Ticker::clock() - milliseconds(5), Ticker::Duration::zero()}) {
        woke.clear();
        wake.wakeAt(past);
        runFor(30);
        EXPECT_EQ(woke.size(), 1U);
    }
}

namespace {

// What the game-over box showed and what went on while it was open.
struct SeenBox {
    QString title, text;
    int width = 0, captionWidth = 0;
    double pigyWhileOpen = 0, pigyBeforeOk = -1;
    int curcolWhileOpen = -1;
    // Each button's text, and whether it shows no icon.
    std::vector<std::pair<QString, bool>> buttons;
};

// A key pressed and released where a player's key goes: the widget with the
// focus, or the box itself. Keys a widget leaves alone go on to the box.
void pressOn(QWidget& box, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

// Plays on from the board to the next game over with `points`, watches the
// box, tries a key and waits a dozen ticks' worth while it is open, then
// dismisses it with `key` and waits for the title.
SeenBox endTheGame(Window& w, int points, int key = Qt::Key_Return,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    w.game.points = points;
    w.game.pigy = 16.05; // the next climb tick ends the game
    SeenBox seen;
    QTimer poll;
    QElapsedTimer openFor;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!openFor.isValid()) {
            openFor.start();
            seen.title = box->windowTitle();
            for (const QLabel* label : box->findChildren<QLabel*>())
                seen.text += label->text();
            seen.width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            seen.captionWidth = QFontMetrics(bold).horizontalAdvance(seen.title);
            for (const QAbstractButton* button : box->findChildren<QAbstractButton*>())
                seen.buttons.push_back({button->text(), button->icon().isNull()});
            seen.pigyWhileOpen = w.game.pigy;
            // A key sent to the window now must not reach the game.
            w.press(Qt::Key_Left);
            seen.curcolWhileOpen = w.game.curcol;
            return;
        }
        if (openFor.elapsed() > 200 && seen.pigyBeforeOk < 0) {
            seen.pigyBeforeOk = w.game.pigy;
            pressOn(*box, key, modifiers);
        }
    });
    poll.start(10);
    QElapsedTimer limit;
    limit.start();
    while (!w.form.scene().title().visible() && limit.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return seen;
}

} // namespace

// The box at every game over: each time with that game's score, wide enough
// for its caption, holding ticks and keys.
TEST(GameOver, MessageHoldsTicksAndKeysThenTheTitleReturns)
{
    Window w;
    for (const int points : {0, 27}) {
        SCOPED_TRACE(points);
        w.press(Qt::Key_Space);
        const SeenBox seen = endTheGame(w, points);

        EXPECT_EQ(seen.title, QStringLiteral("GAME OVER"));
        EXPECT_EQ(seen.text, QStringLiteral("SCORE %1").arg(points));
        // One OK, in words only.
        EXPECT_EQ(seen.buttons, (std::vector<std::pair<QString, bool>>{{QStringLiteral("OK"), true}}));
        // Sized to "SCORE 0" alone the box is narrower than its caption and
        // the frame's buttons: a window manager would cut "GAME OVER".
        EXPECT_GE(seen.width, seen.captionWidth + 4 * 24) << "the caption would be cut";
        EXPECT_EQ(seen.pigyBeforeOk, seen.pigyWhileOpen) << "a climb tick ran while the message was open";
        EXPECT_EQ(seen.curcolWhileOpen, 3);
        EXPECT_TRUE(w.form.scene().title().visible());
        EXPECT_EQ(w.game.pigy, 144);
        EXPECT_EQ(w.game.started, 0);
        // The title waits: no timer runs, and the next key gets through.
        runFor(100);
        EXPECT_EQ(w.game.pigy, 144) << "a timer ran on the title screen";
    }
}

// Every key a player dismisses a message with: Return and the keypad's
// Enter press the default button, Space the button with the focus, Escape
// rejects the box. Each must close it and bring the title back.
TEST(GameOver, ReturnEnterSpaceAndEscapeEachDismissTheMessage)
{
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Return, Qt::NoModifier},
                                                          {Qt::Key_Enter, Qt::KeypadModifier},
                                                          {Qt::Key_Space, Qt::NoModifier},
                                                          {Qt::Key_Escape, Qt::NoModifier}};
    Window w;
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(key);
        w.press(Qt::Key_Space);
        const SeenBox seen = endTheGame(w, 0, key, modifiers);
        EXPECT_EQ(seen.title, QStringLiteral("GAME OVER"));
        EXPECT_TRUE(w.form.scene().title().visible()) << "the message was not dismissed";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

namespace {

// The names of the window's accessible children, in order.
QStringList childNames(QAccessibleInterface* window)
{
    QStringList names;
    for (int i = 0; i < window->childCount(); ++i)
        names << window->child(i)->text(QAccessible::Name);
    return names;
}

} // namespace

// Painted, the labels are no widgets; the window still reads as they did:
// named by its caption, with the score's caption and the score as text.
TEST(Accessibility, WindowIsNamedByItsCaptionAndReadsTheScoreLabels)
{
    Window w;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w.form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), w.form.windowTitle());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(childNames(window), (QStringList{QStringLiteral("SCORE"), QStringLiteral("0")}));
    const std::pair<int, layout::Rect> labels[] = {{kScoreCaptionChild, layout::kScoreCaption},
                                                   {kScoreValueChild, layout::kScoreValue}};
    for (const auto& [index, place] : labels) {
        QAccessibleInterface* label = window->child(index);
        EXPECT_EQ(label->role(), QAccessible::StaticText);
        EXPECT_EQ(label->parent(), window);
        EXPECT_EQ(window->indexOfChild(label), index);
        // Where the label is painted, on the screen.
        const QRect onScreen(w.form.mapToGlobal(QPoint(place.left, place.top)), QSize(place.width, place.height));
        EXPECT_EQ(label->rect(), onScreen);
        EXPECT_EQ(window->childAt(onScreen.center().x(), onScreen.center().y()), label);
        EXPECT_FALSE(label->state().invisible);
    }
    // The game-over box is a window of its own, not one of these.
    w.press(Qt::Key_Space);
    EXPECT_EQ(window->childCount(), 2);
}

// The score child reads the score the scene holds: after a climb tick that
// writes a new score, the new one.
TEST(Accessibility, ScoreChildFollowsTheScore)
{
    Window w;
    w.press(Qt::Key_Space);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w.form);
    ASSERT_NE(window, nullptr);
    QAccessibleInterface* score = window->child(kScoreValueChild);
    ASSERT_NE(score, nullptr);
    w.game.points = 7;
    w.game.Timer1_Timer();
    EXPECT_EQ(score->text(QAccessible::Name), QStringLiteral("7"));
    EXPECT_EQ(window->child(kScoreValueChild), score) << "a new child for every question";
    EXPECT_EQ(childNames(window), (QStringList{QStringLiteral("SCORE"), QStringLiteral("7")}));
}

int main(int argc, char** argv)
{
    // No display needed; and the font DPI forced away from 96, so any size
    // given in points rather than pixels would show.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "120");
    chooseScaleFactor(1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
