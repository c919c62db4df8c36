#include "app/qt/quit_on_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace snoutsum {

namespace {

int gWakeWrite = -1;

void wake(int)
{
    const int saved = errno; // the interrupted code may be about to read it
    const char byte = 0;
    // Non-blocking: should the pipe ever fill, the bytes already in it
    // wake the loop just the same.
    if (write(gWakeWrite, &byte, 1) < 0) {}
    errno = saved;
}

} // namespace

void quitOnSignals()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default: the game still ends, only not through the loop
    gWakeWrite = fds[1];
    auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [readEnd = fds[0]] {
        char bytes[64];
        while (read(readEnd, bytes, sizeof bytes) > 0) {}
        // exit() rather than quit(): it also ends a modal message box's own
        // loop, and no window may refuse it.
        QCoreApplication::exit(0);
    });

    struct sigaction action {};
    action.sa_handler = wake;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

} // namespace snoutsum
