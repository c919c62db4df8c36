// Snoutsum: start-up. Reads the command line, creates the window, binds its
// events to the game and runs the event loop until the window is closed or
// destroyed or the program is told to end.

#include <QApplication>
#include <QByteArray>
#include <cstdio>

#include "app/command_line.h"
#include "app/qt/early_fontconfig.h"
#include "app/qt/quit_on_signals.h"
#include "app/qt/startup_failure.h"
#include "app/qt/x11_window_watch.h"
#ifdef SNOUTSUM_TICK_TRACE
#include "bench/tick_trace/tick_trace.h" // make bench's builds only
#endif
#include "host/qt/form1.h"
#include "host/qt/qt_host.h"
#include "host/qt/scaling.h"
#include "rules/game.h"
#include "screen/caption.h"

namespace {

// Only the platform's display connection can tell whether a display is
// there, but without any name to connect to there is nothing to try.
bool displayNamed()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qgetenv("DISPLAY").isEmpty() ||
           !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

// --help and --version: status 1 when the text did not get out, so a
// script writing it to a full disk or a closed pipe hears about it.
int answer(const std::string& text)
{
    if (snoutsum::writeAll(stdout, text))
        return 0;
    std::fputs("snoutsum: cannot write to standard output\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const snoutsum::ParsedCommandLine parsed = snoutsum::parseCommandLine(argc, argv);
    if (!parsed.options) {
        std::fputs((parsed.error + "\n").c_str(), stderr);
        return 2;
    }
    const snoutsum::Options& options = *parsed.options;
    if (options.action == snoutsum::Options::Action::Help)
        return answer(snoutsum::helpText());
    if (options.action == snoutsum::Options::Action::Version)
        return answer(snoutsum::versionLine() + "\n");

    if (!displayNamed()) {
        std::fprintf(stderr, "%s\n", snoutsum::kNoDisplayLine);
        return 1;
    }
    snoutsum::holdStartupMessages();
    snoutsum::EarlyFontconfig fontconfig; // its warnings, if any, held with Qt's
    // Qt reads options of its own; ours are not for it, so it gets only the name.
    int qtArgc = 1;
    snoutsum::qt::chooseScaleFactor(options.scale);
    QApplication app(qtArgc, argv);
    // On Wayland the desktop matches the window to its menu entry by this.
    QGuiApplication::setDesktopFileName(QStringLiteral(SNOUTSUM_APP_ID));
    snoutsum::requireScreen();
    snoutsum::releaseStartupMessages();
    snoutsum::quitOnSignals();
    fontconfig.join();

    snoutsum::qt::Form1 window;
    snoutsum::qt::QtHost host(window,
                              options.seed ? snoutsum::ClockRandom(*options.seed) : snoutsum::ClockRandom());
    snoutsum::Game game(host);
#ifdef SNOUTSUM_TICK_TRACE
    host.bind(snoutsum::traced(game));
#else
    host.bind(game);
#endif

    game.Form_Load(); // deals and draws the title before anything shows
    window.centreOnScreen();
    window.show();
    // Declared after the window, so it stops watching before the window goes.
    const auto watch = snoutsum::watchWindowOnX(window);
    return app.exec();
}
