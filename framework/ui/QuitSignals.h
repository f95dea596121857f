#pragma once

// SIGTERM, SIGINT and SIGHUP (a session that ends, Ctrl+C in a terminal, a
// terminal that goes away) quit the program as Quit(0) does: every window's
// Close event runs once and a running copy is cancelled and leaves nothing.
//
// A signal handler may do almost nothing safely, so it only writes one byte
// to a pipe; a socket notifier on the other end wakes whichever event loop
// runs (the main loop, or a loop nested in it or run before it, such as a
// copy's wait or a message box), and the quit itself runs there, like any
// other event.
//
// The handlers stay from RuntimeInit until the process ends. RuntimeExit
// only stops listening: a signal that comes while the program finalises,
// after RuntimeExit or while static objects are destroyed changes nothing,
// so the process still ends with the status it was going to end with. The
// handler touches nothing that could go away before the process does: its
// code lies in the framework library, which the program links and so is
// never unloaded before the end, and the pipe it writes to is made once and
// never closed. A new runtime in the same process (tests) listens again.
//
// A signal that the program was started with ignored stays ignored (nohup,
// a background job of a script), as users of those expect; so does one that
// the program's host set to ignored since.

namespace ui_detail {

void installQuitSignals();
void removeQuitSignals();

} // namespace ui_detail
