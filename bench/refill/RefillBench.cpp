// The refill of the executable list (Window1::Checkforexes) against listing
// the same folder with `ls -f`, for 1,000, 10,000 and 100,000 entries: the
// ratio at 10,000 entries, and the time per entry at each size to show
// that the refill stays linear.
//
// The program runs in this process on a bundle made in a temporary folder,
// started as main() starts it but without entering the event loop.

#include "common/BenchSupport.h"

#include "app/Startup.h"
#include "framework/runtime/Runtime.h"
#include "framework/ui/Application.h"
#include "framework/ui/MsgBox.h"
#include "framework/ui/PopupMenu.h"
#include "windows/Window1.h"

#include <QApplication>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void noEventLoop() { }

// Fills the executables folder with `count` entries: nine in ten are
// executables, the rest are other files that the refill passes over.
void fillFolder(const std::string& folder, int count)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, i % 10 == 9 ? "notes-%06d.txt" : "program-%06d.exe", i);
        const int fd = open((folder + "/" + name).c_str(), O_CREAT | O_WRONLY | O_EXCL, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot make the fixture " + folder + "/" + name);
        close(fd);
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_LOGGING_RULES", "*.warning=false", 0);
    char pattern[] = "/tmp/bindloz-bench-refill-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::string root = pattern;
    const std::string bundle = root + "/Bindloz.app";
    const std::string exes = bundle + "/Contents/Resources/Wrapper.app/Contents/Resources/drive_c/exes";
    fs::create_directories(bundle + "/Contents/MacOS");
    std::fclose(std::fopen((bundle + "/Contents/MacOS/Bindloz").c_str(), "w"));
    fs::create_directories(exes);
    std::fclose(std::fopen((bundle + "/Contents/Resources/Wrapper.app/Contents/info.plist").c_str(), "w"));

    RuntimeSetExecutablePath(bundle + "/Contents/MacOS/Bindloz");
    SetMsgBoxPresenter([](const std::string& text) { std::fprintf(stderr, "message: %s\n", text.c_str()); });
    RuntimeInit(argc, argv);
    InitializeClassRecords();
    RunMain(&Startup, &noEventLoop);

    int status = 0;
    try {
        const Ref<class Window1> window = ::Window1();
        const int runs = bench::runsFromEnvironment(7);
        std::vector<std::pair<int, double>> perEntry;
        for (int count : { 1000, 10000, 100000 }) {
            fillFolder(exes, count);
            std::vector<double> ours, baseline;
            for (int i = 0; i < runs; ++i) {
                const auto start = bench::Clock::now();
                window->Checkforexes();
                // The combo box takes the rows when the event loop reaches
                // it; that hand-over is part of the refill's cost.
                QCoreApplication::sendPostedEvents();
                ours.push_back(bench::secondsSince(start));
                baseline.push_back(bench::runProcess({ "ls", "-f", exes }).seconds);
            }
            const int rows = window->selector()->ListCount();
            if (rows != 1 + count - count / 10)
                throw std::runtime_error("the list holds " + std::to_string(rows) + " rows");
            const double oursMedian = bench::median(ours);
            std::printf("refill %6d entries: %8.2f ms (%.3f us per entry), ls -f %8.2f ms\n", count, oursMedian * 1e3,
                oursMedian / count * 1e6, bench::median(baseline) * 1e3);
            if (count == 10000)
                bench::printRatio(
                    "refill of 10,000 entries vs ls -f", oursMedian * 1e3, bench::median(baseline) * 1e3, 3.0, "ms");
            perEntry.emplace_back(count, oursMedian / count);
        }
        // Linear: the time per entry at 100,000 is within twice that at 1,000.
        bench::printRatio("refill per entry, 100,000 vs 1,000", perEntry.back().second * 1e6,
            perEntry.front().second * 1e6, 2.0, "us");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_refill: %s\n", failure.what());
        status = 1;
    }

    Quit(0);
    Finalize();
    RuntimeExit();
    fs::remove_all(root);
    return status;
}
