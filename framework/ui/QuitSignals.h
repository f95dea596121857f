#pragma once

// SIGTERM, SIGINT and SIGHUP (a session that ends, Ctrl+C in a terminal, a
// terminal that goes away) quit the program as Quit(0) does: every window's
// Close event runs once and a running copy is cancelled and leaves nothing.
//
// A signal handler may do almost nothing safely, so it only writes one byte
// to a pipe; a socket notifier on the other end wakes whichever event loop
// runs (the main loop, or a loop nested in it, such as a copy's wait or a
// message box), and the quit itself runs there, like any other event.
//
// RuntimeInit installs the handlers and RuntimeExit removes them again, so
// that a test program can start and end the runtime more than once. A signal
// that the program was started with ignored stays ignored (nohup, a
// background job of a script), as users of those expect.

namespace ui_detail {

void installQuitSignals();
void removeQuitSignals();

} // namespace ui_detail
