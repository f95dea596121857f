#include "framework/ui/QuitSignals.h"

#include "framework/ui/Application.h"
#include "framework/ui/Failure.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kQuitSignals { SIGTERM, SIGINT, SIGHUP };

// The pipe from the handler to the event loop. It is made once and stays
// open until the process ends, as the handlers do: a handler may run on any
// thread at any moment, and must only ever write to a pipe of its own, never
// to a descriptor number that a closed pipe gave up and something else got.
// Both are plain integers, which no static destructor can take away.
volatile sig_atomic_t wakeWriteFd = -1;
int wakeReadFd = -1;

// The end that wakes the event loop, while a runtime listens.
QSocketNotifier* notifier = nullptr;

extern "C" void wakeForQuit(int)
{
    // Only async-signal-safe work here: one byte into the pipe, errno as the
    // interrupted code left it. A full pipe already holds a wake-up, which is
    // all that is needed, so a failed write loses nothing. Once no runtime
    // listens, the byte is all the signal does.
    const int savedErrno = errno;
    const int fd = wakeWriteFd;
    if (fd >= 0) {
        const char byte = 'q';
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void drainWakePipe()
{
    char buffer[64];
    while (read(wakeReadFd, buffer, sizeof buffer) > 0) { }
}

bool makeWakePipe()
{
    if (wakeReadFd >= 0)
        return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    wakeReadFd = fds[0];
    wakeWriteFd = fds[1];
    return true;
}

} // namespace

void ui_detail::installQuitSignals()
{
    if (notifier || !QCoreApplication::instance())
        return;
    if (!makeWakePipe()) {
        qWarning("Cannot watch for the signals that end a session (%s); they will end the program at once.",
            strerror(errno));
        return;
    }
    // A signal that came while no runtime listened had nothing to quit, and
    // does not end this one.
    drainWakePipe();
    notifier = new QSocketNotifier(qintptr(wakeReadFd), QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        drainWakePipe();
        // Quit ignores a second call while it quits, so a signal that comes
        // again meanwhile changes nothing.
        DeliverEvent([] { Quit(0); });
    });

    struct sigaction action { };
    action.sa_handler = &wakeForQuit;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls elsewhere in the program go on as if nothing
    // had happened; the quit comes through the event loop.
    action.sa_flags = SA_RESTART;
    for (const int signal : kQuitSignals) {
        struct sigaction current { };
        if (sigaction(signal, nullptr, &current) != 0)
            continue;
        // Ours already, from an earlier runtime in this process; or ignored
        // on purpose by whoever started the program.
        if (current.sa_handler == &wakeForQuit || current.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

void ui_detail::removeQuitSignals()
{
    // The handlers and the pipe stay until the process ends (see the
    // header); only the loop stops listening.
    delete notifier;
    notifier = nullptr;
}
