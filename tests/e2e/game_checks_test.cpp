// The checks the real-window tests judge a host's pictures by, on pictures
// drawn here: a comparison of two hosts that let a real difference through,
// or a shadow check that passed a misplaced shadow, would make those tests
// pass whatever the hosts draw.
#include "tests/e2e/game_checks.h"
#include "tests/e2e/screen_reading.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

using namespace rw;

namespace {

struct TextLook {
    QString face;
    QFont::HintingPreference hinting;
    int digitShift; // where the digits sit relative to the tiles' centres
};

// A board the way both hosts draw one: the pole, twenty tiles with the
// cursor at column 3, rows 4-5, white digits, the score labels and a pig.
QImage board(const TextLook& look, int firstDigit, int pigTop)
{
    QImage client(kClientWidth, kClientHeight, QImage::Format_RGB32);
    client.fill(Qt::black);
    QPainter p(&client);
    p.fillRect(138, 18, 5, 158, QColor(128, 128, 128));
    QFont font(look.face);
    font.setPixelSize(27);
    font.setHintingPreference(look.hinting);
    p.setFont(font);
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r) {
            const QRect tile = tileRect(c, r);
            p.fillRect(tile, c == 3 && (r == 4 || r == 5) ? QColor(0, 0, 255) : QColor(Qt::black));
            p.setPen(QColor(160, 160, 160));
            p.drawRect(tile.adjusted(0, 0, -1, -1));
            p.setPen(Qt::white);
            p.drawText(tile.translated(look.digitShift, 0), Qt::AlignCenter,
                       QString::number((firstDigit + c + r) % 4 + 1));
        }
    font.setPixelSize(12);
    p.setFont(font);
    p.drawText(kScoreCaption, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SCORE"));
    p.drawText(kScoreValue, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    // The sprite: its own bit of pole in its own grey on top, then pig.
    p.fillRect(kPigLeft, pigTop, kPigSize, kPigSize, QColor(255, 181, 173));
    p.fillRect(kPigLeft, pigTop, 3, 2, QColor(132, 132, 132));
    p.fillRect(kPigLeft + 29, pigTop, 3, kPigSize, Qt::black);
    p.fillRect(kPigLeft + 8, pigTop + 6, 2, 2, Qt::black);
    return client;
}

const TextLook kReference{QStringLiteral("IPAPGothic"), QFont::PreferDefaultHinting, 0};

TEST(CompareHosts, PassesTheSameBoardWithOtherGlyphsAndThePigElsewhere)
{
    const QImage expected = board(kReference, 0, 140);
    struct Case {
        const char* what;
        TextLook look;
        int firstDigit, pigTop;
    };
    const Case cases[] = {
        {"the same picture", kReference, 0, 140},
        {"other digits", kReference, 2, 140},
        {"another face", {QStringLiteral("DejaVu Sans"), QFont::PreferFullHinting, 0}, 0, 140},
        {"unhinted digits a pixel to the right",
         {QStringLiteral("IPAPGothic"), QFont::PreferNoHinting, 1},
         0,
         140},
        {"the pig higher up", kReference, 0, 131},
    };
    for (const Case& c : cases) {
        const HostComparison result = compareHosts(expected, board(c.look, c.firstDigit, c.pigTop));
        EXPECT_TRUE(result.same()) << c.what << ":\n" << result.describe(10);
        EXPECT_EQ(result.pigTopSeen, c.pigTop) << c.what;
    }
}

TEST(CompareHosts, FindsWhatOneHostDrawsDifferently)
{
    const QImage expected = board(kReference, 0, 140);
    struct Case {
        const char* what;
        std::function<void(QPainter&)> fault;
        QPoint seenAt; // one pixel the difference must be reported at; (-1,-1) for a note alone
    };
    const Case cases[] = {
        {"one border pixel in the pole's grey",
         [](QPainter& p) {
             p.setPen(QColor(128, 128, 128));
             p.drawPoint(40, 16);
         },
         {40, 16}},
        {"a tile one step off blue",
         [](QPainter& p) { p.fillRect(tileRect(3, 4).adjusted(1, 1, -1, -1), QColor(0, 0, 254)); },
         {-1, -1}},
        {"the pole a pixel narrower", [](QPainter& p) { p.fillRect(142, 18, 1, 120, Qt::black); }, {142, 60}},
        {"the pole a pixel shorter", [](QPainter& p) { p.fillRect(138, 18, 5, 1, Qt::black); }, {140, 18}},
        {"a pixel of the pig",
         [](QPainter& p) { p.fillRect(kPigLeft + 20, 140 + 20, 1, 1, Qt::yellow); },
         {kPigLeft + 20, 160}},
        {"yellow digits",
         [](QPainter& p) {
             p.setPen(Qt::yellow);
             QFont font(QStringLiteral("IPAPGothic"));
             font.setPixelSize(27);
             p.setFont(font);
             p.drawText(tileRect(1, 1), Qt::AlignCenter, QStringLiteral("2"));
         },
         {-1, -1}},
        {"a white tile",
         [](QPainter& p) { p.fillRect(tileRect(2, 2).adjusted(1, 1, -1, -1), Qt::white); },
         {-1, -1}},
        {"something drawn left of the board", [](QPainter& p) { p.fillRect(2, 100, 2, 2, Qt::white); }, {2, 100}},
    };
    for (const Case& c : cases) {
        QImage seen = board(kReference, 0, 140);
        QPainter p(&seen);
        c.fault(p);
        p.end();
        const HostComparison result = compareHosts(expected, seen);
        EXPECT_FALSE(result.same()) << c.what;
        if (c.seenAt.x() >= 0) {
            EXPECT_TRUE(std::any_of(result.differences.begin(), result.differences.end(),
                                    [&](const HostDifference& d) { return d.at == c.seenAt; }))
                << c.what << ":\n"
                << result.describe(10);
        }
    }
}

// The title's name in the name's pink over its shadow, the shadow drawn at
// an offset from the name.
QImage titleWithShadowAt(QPoint shadowOffset, bool shadowOnTop)
{
    QImage client(kClientWidth, kClientHeight, QImage::Format_RGB32);
    client.fill(Qt::black);
    QPainter p(&client);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(47);
    font.setBold(true);
    font.setItalic(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    const auto draw = [&](QPoint at, QColor colour) {
        p.setPen(colour);
        p.drawText(at, QStringLiteral("Snoutsum"));
    };
    const QPoint name(17, 52);
    if (shadowOnTop) {
        draw(name, QColor(255, 181, 183));
        draw(name + shadowOffset, QColor(255, 100, 100));
    } else {
        draw(name + shadowOffset, QColor(255, 100, 100));
        draw(name, QColor(255, 181, 183));
    }
    return client;
}

TEST(NameShadow, NoneMisplacedWhenTheShadowIsThreePixelsRightAndDownUnderTheName)
{
    const QImage title = titleWithShadowAt(QPoint(3, 3), false);
    const auto shadow = nameShadow(title, kNameArea);
    EXPECT_EQ(shadow.shadowPixels, countColour(title, kShadowColour, kNameArea));
    ASSERT_GT(shadow.shadowPixels, 30);
    EXPECT_EQ(shadow.misplaced, 0);
}

TEST(NameShadow, ManyMisplacedWhenTheShadowIsElsewhereOrOnTop)
{
    struct Case {
        QPoint offset;
        bool onTop;
    };
    for (const Case& c : {Case{{2, 3}, false}, Case{{3, 4}, false}, Case{{-3, -3}, false}, Case{{3, 3}, true}})
        EXPECT_GT(nameShadow(titleWithShadowAt(c.offset, c.onTop), kNameArea).misplaced, 30)
            << "shadow at " << c.offset.x() << "," << c.offset.y() << (c.onTop ? ", on top" : "");
}

TEST(PigTop, IsTheSpritesFirstRowOnThePoleOrAboveIt)
{
    for (int top : {0, 10, 60, 144})
        EXPECT_EQ(pigTop(board(kReference, 0, top)), top);
    QImage noPig(kClientWidth, kClientHeight, QImage::Format_RGB32);
    noPig.fill(Qt::black);
    QPainter(&noPig).fillRect(138, 18, 5, 158, QColor(128, 128, 128));
    EXPECT_EQ(pigTop(noPig), -1);
}

} // namespace
