#pragma once
// SIGTERM, SIGINT and SIGHUP end the game the way closing its window does:
// the event loop returns and the program exits with status 0.

namespace snoutsum {

// Call once the application object exists. A signal handler may do next to
// nothing, so each one only writes a byte to a pipe; the event loop reads it
// like any other event and quits from there.
void quitOnSignals();

} // namespace snoutsum
