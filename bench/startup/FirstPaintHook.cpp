// Loaded into a program with LD_PRELOAD: when the program's first window has
// been painted, writes the monotonic clock (nanoseconds) to the file named
// by BINDLOZ_BENCH_FIRST_PAINT_FILE and ends the process at once, so that its
// peak memory is the memory it needed to be painted.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void recordFirstPaintAndExit()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* path = std::getenv("BINDLOZ_BENCH_FIRST_PAINT_FILE")) {
        if (FILE* file = std::fopen(path, "w")) {
            std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fclose(file);
        }
    }
    std::_Exit(0);
}

class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            m_seen = true;
            // The window and its children paint in this pass; the clock is
            // read once the pass is over.
            QTimer::singleShot(0, qApp, &recordFirstPaintAndExit);
        }
        return false;
    }

private:
    bool m_seen = false;
};

void installWatcher() { qApp->installEventFilter(new FirstPaintWatcher(qApp)); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installWatcher)
