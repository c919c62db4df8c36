#include "app/qt/startup_failure.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QMutex>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/command_line.h"

namespace snoutsum {

const char* const kNoDisplayLine =
    "snoutsum: cannot open a display: set DISPLAY to an X server or WAYLAND_DISPLAY to a Wayland compositor";

namespace {

struct HeldMessage {
    QString category;
    QString text;
};

QMutex gHeldLock; // the Wayland plugin reports from its own thread too
QList<HeldMessage> gHeld;

// Libraries below Qt write to stderr themselves (libwayland's "error:
// XDG_RUNTIME_DIR is invalid"), which would make a second line. While the
// platform comes up, stderr is a temporary file; the terminal's stderr is
// kept here for the one line.
int gRealStderr = -1;
std::FILE* gCaptured = nullptr;

[[noreturn]] void fail(const std::string& line)
{
    const std::string text = line + "\n";
    const int fd = gRealStderr >= 0 ? gRealStderr : STDERR_FILENO;
    if (write(fd, text.data(), text.size()) < 0) {
        // Nowhere left to say it; the exit status still does.
    }
    std::_Exit(1);
}

// Names from the environment and from Qt's messages can hold anything: they
// are shown as an argument would be, escaped and cut short.
std::string shown(const QString& name) { return "\"" + quotedArgument(name.toStdString()) + "\""; }

// Qt's own words, escaped too but cut only where they would run on and on.
constexpr std::size_t kQtTextLimit = 200;
std::string escaped(const QString& text) { return quotedArgument(text.toStdString(), kQtTextLimit); }

// The name in Qt's 'Could not find the Qt platform plugin "bogus" in ""'.
QString firstQuoted(const QString& text)
{
    const qsizetype open = text.indexOf(u'"');
    const qsizetype close = text.indexOf(u'"', open + 1);
    return open < 0 || close < 0 ? QString() : text.mid(open + 1, close - open - 1);
}

std::string xDisplayReason(const QString& display)
{
    if (!display.isEmpty())
        return "cannot connect to the X display " + shown(display) + " named by DISPLAY";
    // The plain line for a desktop with nothing named; with WAYLAND_DISPLAY
    // set, the Wayland attempt has its own reason beside this one.
    if (qgetenv("WAYLAND_DISPLAY").isEmpty())
        return std::string(kNoDisplayLine).substr(std::string("snoutsum: ").size());
    return "cannot open an X display: DISPLAY is not set";
}

std::string waylandReason(const QString& text)
{
    QString socket = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (socket.isEmpty())
        socket = QStringLiteral("wayland-0"); // where libwayland looks without one
    std::string reason = "cannot connect to the Wayland compositor " + shown(socket) + " named by WAYLAND_DISPLAY";
    // A name that is not a path is looked for in XDG_RUNTIME_DIR.
    if (!socket.startsWith(u'/') && qEnvironmentVariable("XDG_RUNTIME_DIR").isEmpty())
        return reason + ": XDG_RUNTIME_DIR is not set";
    // Qt adds the system's reason in brackets: "(No such file or directory)".
    const qsizetype open = text.indexOf(u'(');
    if (open >= 0 && text.endsWith(u')'))
        reason += " " + escaped(text.mid(open));
    return reason;
}

// What Qt lists after "Available platform plugins are: ", without the stop.
QString installedPlugins(const QString& fatal)
{
    const QString lead = QStringLiteral("Available platform plugins are: ");
    const qsizetype at = fatal.indexOf(lead);
    if (at < 0)
        return {};
    QString list = fatal.mid(at + lead.size()).section(u'\n', 0, 0).trimmed();
    if (list.endsWith(u'.'))
        list.chop(1);
    return list;
}

// Every plugin Qt tried leaves its trace in the held messages, in order:
// "Could not find" for one not installed; a connection failure, then "Could
// not load ... even though it was found", for one with no display. One
// reason per plugin tried, so QT_QPA_PLATFORM="wayland;xcb" explains both.
std::string failureLine(const QList<HeldMessage>& held, const QString& fatal)
{
    static constexpr QStringView kXcbNoConnection = u"could not connect to display";
    std::vector<std::string> reasons;
    std::optional<std::size_t> lastNotInstalled; // where the list of installed plugins goes
    bool explained = false;                      // the plugin being tried has reported why it failed
    for (const HeldMessage& m : held) {
        if (m.text.startsWith(u"Could not find the Qt platform plugin ")) {
            reasons.push_back("cannot load the Qt platform plugin " + shown(firstQuoted(m.text)) +
                              ": it is not installed");
            lastNotInstalled = reasons.size() - 1;
        } else if (m.category == u"qt.qpa.xcb" && m.text.startsWith(kXcbNoConnection)) {
            reasons.push_back(xDisplayReason(m.text.mid(kXcbNoConnection.size()).trimmed()));
            explained = true;
        } else if (m.text.startsWith(u"Failed to create wl_display")) {
            reasons.push_back(waylandReason(m.text));
            explained = true;
        } else if (m.text.startsWith(u"Could not load the Qt platform plugin ")) {
            if (!explained)
                reasons.push_back("cannot load the Qt platform plugin " + shown(firstQuoted(m.text)) +
                                  ": it is installed but failed to start");
            explained = false;
        }
    }

    // A plugin may also give up with a fatal message of its own ("Could not
    // find DRM device!"); Qt's closing summary adds nothing to the reasons.
    const QString firstLine = fatal.section(u'\n', 0, 0).trimmed();
    if (!fatal.contains(u"no Qt platform plugin could be initialized")) {
        const QString requested = qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0);
        std::string reason = "cannot start the window system";
        if (!requested.isEmpty() && !requested.contains(u';'))
            reason = "cannot start the Qt platform plugin " + shown(requested);
        reasons.push_back(reason + ": " + escaped(firstLine));
    }
    if (reasons.empty())
        reasons.push_back("cannot start the window system: " + escaped(firstLine));

    if (const QString installed = installedPlugins(fatal); lastNotInstalled && !installed.isEmpty())
        reasons[*lastNotInstalled] += " (installed: " + escaped(installed) + ")";
    std::string line = "snoutsum:";
    for (std::size_t i = 0; i < reasons.size(); ++i)
        line += (i == 0 ? " " : "; ") + reasons[i];
    return line;
}

void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QMutexLocker lock(&gHeldLock);
    if (type == QtFatalMsg)
        fail(failureLine(gHeld, text));
    gHeld.push_back({QString::fromUtf8(context.category ? context.category : ""), text});
}

} // namespace

void holdStartupMessages()
{
    qInstallMessageHandler(startupMessages);
    std::fflush(stderr);
    gCaptured = std::tmpfile();
    if (gCaptured == nullptr)
        return; // no temporary file: a failure may then take more than one line
    gRealStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (gRealStderr < 0 || dup2(fileno(gCaptured), STDERR_FILENO) < 0) {
        std::fclose(gCaptured);
        gCaptured = nullptr;
    }
}

void requireScreen()
{
    if (QGuiApplication::primaryScreen() == nullptr)
        fail("snoutsum: the Qt platform plugin " + shown(QGuiApplication::platformName()) +
             " found no screen to show the window on");
    // It warns about the window and then makes it all the same, a raster
    // window nothing ever shows.
    if (QGuiApplication::platformName() == u"vkkhrdisplay")
        fail("snoutsum: the Qt platform plugin " + shown(QGuiApplication::platformName()) +
             " shows Vulkan surfaces only, not the game's window");
}

void releaseStartupMessages()
{
    qInstallMessageHandler(nullptr);
    {
        QMutexLocker lock(&gHeldLock);
        gHeld.clear();
    }
    if (gCaptured == nullptr)
        return;
    // Start-up worked: whatever the libraries wrote still reaches the terminal.
    dup2(gRealStderr, STDERR_FILENO);
    close(gRealStderr);
    gRealStderr = -1;
    std::rewind(gCaptured);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, gCaptured)) > 0;)
        std::fwrite(buffer, 1, n, stderr);
    std::fclose(gCaptured);
    gCaptured = nullptr;
}

} // namespace snoutsum
