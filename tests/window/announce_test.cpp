// The score as a screen reader hears of it. Qt tells accessibility of a
// change only while a screen reader could be listening, that is while its
// AT-SPI bridge is up: so this runs on X (Xvfb), on a session bus of its own
// with the accessibility bus behind it (run by xvfb-run and dbus-run-session,
// tests/window/CMakeLists.txt), and watches what Qt would send to the reader.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <vector>

#include "host/qt/form1_accessible.h"
#include "tests/window/window_rig.h"

using namespace snoutsum;
using snoutsum::test::Window;

namespace {

// A name change of the watched window or of one of its children: the
// child's index (-1 for the window itself) and the name it reads then.
struct NameChange {
    int child;
    QString name;
    bool operator==(const NameChange&) const = default;
};

std::vector<NameChange> gNameChanges;
QObject* gWatched = nullptr;

void recordNameChange(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::NameChanged || event->object() != gWatched)
        return;
    QAccessibleInterface* changed = event->accessibleInterface();
    gNameChanges.push_back({event->child(), changed ? changed->text(QAccessible::Name) : QString()});
}

// While it lives, what Qt would tell a screen reader of one object's names
// is recorded instead.
class NameChangeWatch {
public:
    explicit NameChangeWatch(QObject* watched)
    {
        gNameChanges.clear();
        gWatched = watched;
        QAccessible::installUpdateHandler(recordNameChange);
    }
    ~NameChangeWatch()
    {
        QAccessible::installUpdateHandler(nullptr);
        gWatched = nullptr;
    }
    NameChangeWatch(const NameChangeWatch&) = delete;
    NameChangeWatch& operator=(const NameChangeWatch&) = delete;
};

// Qt's bridge connects to the accessibility bus on its own time.
bool accessibilityComesUp()
{
    QElapsedTimer waited;
    waited.start();
    while (!QAccessible::isActive() && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return QAccessible::isActive();
}

} // namespace

// The rules write the score on every climb tick: a screen reader hears of a
// new score once, reading the new score, and never of an unchanged one.
TEST(ScoreAnnouncement, ComesOncePerNewScoreAndNeverOnAnUnchangedTick)
{
    Window w;
    ASSERT_TRUE(accessibilityComesUp()) << "Qt's AT-SPI bridge never came up";
    w.press(Qt::Key_Space);
    NameChangeWatch watch(&w.form);

    w.game.Timer1_Timer();
    w.game.Timer1_Timer();
    EXPECT_TRUE(gNameChanges.empty()) << "announced a score that did not change";

    w.game.points = 7;
    w.game.Timer1_Timer();
    EXPECT_EQ(gNameChanges, (std::vector<NameChange>{{qt::kScoreValueChild, QStringLiteral("7")}}));

    w.game.Timer1_Timer();
    EXPECT_EQ(gNameChanges.size(), 1U) << "announced the same score again";

    // A new game starts the score at 0 again, and the reader hears of it.
    w.game.points = 0;
    w.game.Timer1_Timer();
    ASSERT_EQ(gNameChanges.size(), 2U);
    EXPECT_EQ(gNameChanges.back(), (NameChange{qt::kScoreValueChild, QStringLiteral("0")}));
}

int main(int argc, char** argv)
{
    // A real X display, and Qt's bridge serving whether or not a screen
    // reader has said it is there.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
