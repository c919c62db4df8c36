// Snoutsum: start-up. Reads the command line, creates the window, puts the
// game on its host and runs the event loop until the window is closed or
// destroyed or the program is told to end.

#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/qt/early_fontconfig.h"
#include "app/qt/quit_on_signals.h"
#include "app/qt/startup_failure.h"
#include "app/qt/x11_window_watch.h"
#include "app/session.h"
#include "host/qt/form1.h"
#include "host/qt/qt_host.h"
#include "host/qt/scaling.h"

namespace {

// Only the platform's display connection can tell whether a display is
// there, but without any name to connect to there is nothing to try.
bool displayNamed()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qgetenv("DISPLAY").isEmpty() ||
           !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

// Answers on standard output, errors on standard error.
class StandardStreams : public snoutsum::StartUpOutput {
public:
    bool answer(const std::string& text) override { return snoutsum::writeAll(stdout, text); }
    void complain(const std::string& line) override { std::fputs((line + "\n").c_str(), stderr); }
};

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    StandardStreams output;
    const snoutsum::StartUp startUp = snoutsum::readCommandLine(arguments, output);
    if (!startUp.play)
        return startUp.exitStatus;

    if (!displayNamed()) {
        output.complain(snoutsum::kNoDisplayLine);
        return 1;
    }
    snoutsum::holdStartupMessages();
    snoutsum::EarlyFontconfig fontconfig; // its warnings, if any, held with Qt's
    // Qt reads options of its own; ours are not for it, so it gets only the name.
    int qtArgc = 1;
    snoutsum::qt::chooseScaleFactor(startUp.play->scale);
    QApplication app(qtArgc, argv);
    // On Wayland the desktop matches the window to its menu entry by this.
    QGuiApplication::setDesktopFileName(QStringLiteral(SNOUTSUM_APP_ID));
    snoutsum::requireScreen();
    snoutsum::releaseStartupMessages();
    snoutsum::quitOnSignals();
    fontconfig.join();

    snoutsum::qt::Form1 window;
    snoutsum::qt::QtHost host(window, snoutsum::randomSource(*startUp.play));
    snoutsum::Session session(host);
    window.centreOnScreen();
    window.show();
    // Declared after the window, so it stops watching before the window goes.
    const auto watch = snoutsum::watchWindowOnX(window);
    return app.exec();
}
