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

// The pipe's write end as the handler sees it; -1 while nothing is installed.
volatile sig_atomic_t wakeWriteFd = -1;

struct Installed {
    int readFd = -1;
    int writeFd = -1;
    QSocketNotifier* notifier = nullptr;
    std::array<struct sigaction, kQuitSignals.size()> previous {};
    std::array<bool, kQuitSignals.size()> handled {};
};

Installed& installed()
{
    static Installed s;
    return s;
}

extern "C" void wakeForQuit(int)
{
    // Only async-signal-safe work here: one byte into the pipe, errno as the
    // interrupted code left it. A full pipe already holds a wake-up, which is
    // all that is needed, so a failed write loses nothing.
    const int savedErrno = errno;
    const int fd = wakeWriteFd;
    if (fd >= 0) {
        const char byte = 'q';
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void drainWakePipe(int fd)
{
    char buffer[64];
    while (read(fd, buffer, sizeof buffer) > 0) { }
}

} // namespace

void ui_detail::installQuitSignals()
{
    Installed& s = installed();
    if (s.notifier || !QCoreApplication::instance())
        return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Cannot watch for the signals that end a session (%s); they will end the program at once.",
            strerror(errno));
        return;
    }
    s.readFd = fds[0];
    s.writeFd = fds[1];
    s.notifier = new QSocketNotifier(qintptr(s.readFd), QSocketNotifier::Read);
    QObject::connect(s.notifier, &QSocketNotifier::activated, s.notifier, [] {
        drainWakePipe(installed().readFd);
        // Quit ignores a second call while it quits, so a signal that comes
        // again meanwhile changes nothing.
        DeliverEvent([] { Quit(0); });
    });
    wakeWriteFd = s.writeFd;

    struct sigaction action { };
    action.sa_handler = &wakeForQuit;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls elsewhere in the program go on as if nothing
    // had happened; the quit comes through the event loop.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kQuitSignals.size(); ++i) {
        struct sigaction previous { };
        if (sigaction(kQuitSignals[i], nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        s.handled[i] = sigaction(kQuitSignals[i], &action, &s.previous[i]) == 0;
    }
}

void ui_detail::removeQuitSignals()
{
    Installed& s = installed();
    for (size_t i = 0; i < kQuitSignals.size(); ++i) {
        if (s.handled[i])
            sigaction(kQuitSignals[i], &s.previous[i], nullptr);
    }
    wakeWriteFd = -1;
    delete s.notifier;
    if (s.readFd >= 0)
        close(s.readFd);
    if (s.writeFd >= 0)
        close(s.writeFd);
    s = Installed {};
}
