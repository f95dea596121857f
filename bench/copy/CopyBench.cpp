// The import copy, measured as a user meets it: the program's own main window
// (offscreen) takes a drop of a file on "Drag here the .exe", and the import
// is timed from the drop until the naming window is shown. Each figure has a
// baseline run side by side on the same file system; medians.
//
//   1. a 1 GiB file: the import against `cp` followed by `sync -d` of the copy
//      (the import makes its data durable before it names the copy; a plain
//      `cp` does not, so `cp` alone is printed too, for information);
//   2. an 8 GiB sparse file holding 1 MiB of data: the blocks the copy takes
//      against its data, and the import's time against `cp --sparse=always`
//      (the copy call alone is printed too, without the windows' part);
//   3. a 2 GiB file: the longest stall of the main window's event loop while
//      it is imported (a 1 ms timer's longest gap), against 50 ms.
//
//   bench_copy <folder on the file system to measure>
// BENCH_COPY_MIB sets the size of 1. (1024), BENCH_STALL_MIB that of 3.
// (2048), BENCH_RUNS the number of runs (3). The folder gets a program bundle
// and the files; all of it is removed at the end.

#include "common/BenchSupport.h"

#include "app/Startup.h"
#include "framework/files/FolderItem.h"
#include "framework/runtime/Runtime.h"
#include "framework/ui/Application.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Failure.h"
#include "framework/ui/MsgBox.h"
#include "framework/ui/Window.h"
#include "windows/Window1.h"
#include "windows/wname.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr long MiB = 1L << 20;

// Writes `mib` MiB of blocks that differ from each other, so that nothing
// below can take a shortcut over repeated data, and makes them durable.
void writeDataFile(const std::string& path, long mib)
{
    std::string block(size_t(MiB), '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = char((i * 2654435761u) >> 13);
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot make " + path);
    for (long i = 0; i < mib; ++i) {
        std::memcpy(block.data(), &i, sizeof i);
        if (write(fd, block.data(), block.size()) != ssize_t(block.size()))
            throw std::runtime_error("cannot write " + path);
    }
    fsync(fd);
    close(fd);
}

// 8 GiB with 1 MiB of data: 512 KiB at the start and 512 KiB in the middle.
void writeSparseFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot make " + path);
    std::string half(size_t(MiB / 2), '\0');
    for (std::size_t i = 0; i < half.size(); ++i)
        half[i] = char((i * 2654435761u) >> 11);
    if (pwrite(fd, half.data(), half.size(), 0) != ssize_t(half.size())
        || pwrite(fd, half.data(), half.size(), off_t(4096) * MiB) != ssize_t(half.size())
        || ftruncate(fd, off_t(8192) * MiB) != 0)
        throw std::runtime_error("cannot write " + path);
    fsync(fd);
    close(fd);
}

uint64_t allocatedBytes(const std::string& path)
{
    struct stat st { };
    if (stat(path.c_str(), &st) != 0)
        throw std::runtime_error("no file " + path);
    return uint64_t(st.st_blocks) * 512;
}

// The program, started as main() starts it, on a bundle under `root`; the
// event loop's first step (the application's Open event) is taken here, and
// the loop then runs only as the imports need it.
class Program {
public:
    explicit Program(const fs::path& root)
        : m_bundle(root / "Bindloz.app")
    {
        fs::create_directories(m_bundle / "Contents/MacOS");
        fs::create_directories(drive() / "exes");
        std::FILE* exe = std::fopen((m_bundle / "Contents/MacOS/Bindloz").c_str(), "w");
        if (exe)
            std::fclose(exe);
        RuntimeSetExecutablePath((m_bundle / "Contents/MacOS/Bindloz").string());
        SetMsgBoxPresenter([this](const std::string& text) { m_messages.push_back(text); });
        static int argc = 1;
        static char name[] = "Bindloz";
        static char* argv[] = { name, nullptr };
        RuntimeInit(argc, argv);
        InitializeClassRecords();
        RunMain(&Startup, [] {
            DeliverEvent([] {
                if (const Ref<Application> app = GetAppObject())
                    app->Event_Open();
            });
        });
        if (!GetImplicitWindow("Window1.Window1"))
            throw std::runtime_error("the main window did not open");
    }

    ~Program()
    {
        Quit(0);
        Finalize();
        RuntimeExit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    fs::path drive() const { return m_bundle / "Contents/Resources/Wrapper.app/Contents/Resources/drive_c"; }

    // Drops the file on "Drag here the .exe" and runs the loop until the
    // naming window shows. Returns the seconds from the drop to then.
    double import(const std::string& path)
    {
        const Ref<class Window1> main = ::Window1();
        QWidget* target = main->BevelButton1()->widget();
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(QString::fromStdString(path)) });
        const QPoint at = target->rect().center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);

        const auto start = bench::Clock::now();
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        while (!namingWindowShown()) {
            if (!m_messages.empty())
                throw std::runtime_error("the import failed: " + m_messages.front());
            if (bench::secondsSince(start) > 600)
                throw std::runtime_error("the import did not end");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return bench::secondsSince(start);
    }

    // Closes the naming window and removes the copy, for the next run.
    void reset(const std::string& name)
    {
        if (const Ref<Window> naming = GetImplicitWindow("wname.wname"))
            naming->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fs::remove(drive() / name);
    }

private:
    static bool namingWindowShown()
    {
        const Ref<Window> naming = GetImplicitWindow("wname.wname");
        return naming && naming->widget() && naming->widget()->isVisible();
    }

    fs::path m_bundle;
    std::vector<std::string> m_messages;
};

// The longest gap between two turns of a 1 ms timer while it runs.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stopMs()
    {
        tick();
        m_timer.stop();
        return double(m_longest) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const auto sizeFrom = [](const char* name, long fallback) {
        const char* text = std::getenv(name);
        const long value = text ? std::atol(text) : 0;
        return value > 0 ? value : fallback;
    };
    const long mib = sizeFrom("BENCH_COPY_MIB", 1024);
    const long stallMib = sizeFrom("BENCH_STALL_MIB", 2048);
    const int runs = bench::runsFromEnvironment(3);
    const fs::path root = fs::path(argv[1]) / ("bindloz-bench-copy-" + std::to_string(getpid()));
    fs::create_directories(root / "source");
    fs::create_directories(root / "cp");
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    int status = 0;
    try {
        Program program(root);
        const std::string cpTarget = (root / "cp" / "game.exe").string();

        // 1. A 1 GiB file.
        {
            const std::string source = (root / "source" / "game.exe").string();
            writeDataFile(source, mib);
            std::vector<double> ours, cp, cpSync;
            for (int i = 0; i < runs; ++i) {
                sync();
                ours.push_back(program.import(source));
                if (fs::file_size(program.drive() / "game.exe") != std::uintmax_t(mib) * MiB)
                    throw std::runtime_error("the copy has the wrong size");
                program.reset("game.exe");

                sync();
                cp.push_back(bench::runProcess({ "cp", source, cpTarget }).seconds);
                fs::remove(cpTarget);

                sync();
                cpSync.push_back(
                    bench::runProcess({ "sh", "-c", "cp \"$1\" \"$2\" && sync -d \"$2\"", "sh", source, cpTarget })
                        .seconds);
                fs::remove(cpTarget);
            }
            fs::remove(source);
            std::printf("import of a %ld MiB file, drop to naming window: %d runs each, in %s\n", mib, runs, argv[1]);
            bench::printRatio("import vs cp + sync -d", bench::median(ours), bench::median(cpSync), 1.1, "s");
            std::printf("info: cp alone %.3fs (it leaves the data in memory, unsynced)\n", bench::median(cp));
        }

        // 2. An 8 GiB sparse file with 1 MiB of data.
        {
            const std::string source = (root / "source" / "sparse.exe").string();
            writeSparseFile(source);
            const uint64_t data = 1 << 20;
            std::vector<double> ours, copyOnly, cp;
            uint64_t oursBlocks = 0, cpBlocks = 0;
            for (int i = 0; i < runs; ++i) {
                sync();
                ours.push_back(program.import(source));
                oursBlocks = allocatedBytes((program.drive() / "sparse.exe").string());
                program.reset("sparse.exe");

                sync();
                const auto start = bench::Clock::now();
                FolderItem::FromPath(source)->CopyFileTo(FolderItem::FromPath(program.drive().string()));
                copyOnly.push_back(bench::secondsSince(start));
                program.reset("sparse.exe");

                sync();
                cp.push_back(bench::runProcess({ "cp", "--sparse=always", source, cpTarget }).seconds);
                cpBlocks = allocatedBytes(cpTarget);
                fs::remove(cpTarget);
            }
            fs::remove(source);
            std::printf("8 GiB sparse file with 1 MiB of data: %d runs each\n", runs);
            bench::printRatio("sparse: blocks vs data", double(oursBlocks) / MiB, double(data) / MiB, 2, "MiB");
            std::printf("info: cp --sparse=always takes %.3g MiB\n", double(cpBlocks) / MiB);
            bench::printRatio("sparse: import vs cp --sparse=always", bench::median(ours), bench::median(cp), 1.5, "s");
            bench::printRatio(
                "sparse: copy call vs cp --sparse=always", bench::median(copyOnly), bench::median(cp), 1.5, "s");
        }

        // 3. The longest stall of the event loop during a 2 GiB import.
        {
            const std::string source = (root / "source" / "large.exe").string();
            writeDataFile(source, stallMib);
            std::vector<double> stalls, times;
            StallMeter meter;
            for (int i = 0; i < runs; ++i) {
                sync();
                meter.start();
                times.push_back(program.import(source));
                stalls.push_back(meter.stopMs());
                program.reset("large.exe");
            }
            fs::remove(source);
            std::printf("import of a %ld MiB file (%.2fs): longest stall of the event loop, %d runs\n", stallMib,
                bench::median(times), runs);
            bench::printRatio("longest stall vs 50 ms", bench::median(stalls), 50, 1, "ms");
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_copy: %s\n", failure.what());
        status = 1;
    }
    fs::remove_all(root);
    return status;
}
