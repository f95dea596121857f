// Start-up to the first paint of the main window, and peak memory at that
// point, of the program against a bare Qt window of the same size with a
// one-menu menu bar, run alternately; each figure is the median of the
// ratios of the pairs.
//
//   bench_startup <first-paint hook library> <program> <bare window program>
//                 <executables listed> <time goal> <memory goal>
//
// Both programs run on the platform given by QT_QPA_PLATFORM (xcb when a
// display is set, as bench/run sets it under Xvfb; else offscreen) with the
// hook preloaded, which ends each at its first paint.

#include "common/BenchSupport.h"

#include <fstream>
#include <unistd.h>

namespace {

struct Sample {
    double seconds;
    double peakMiB;
};

Sample runToFirstPaint(const std::string& hook, const std::string& program, const std::string& paintedFile)
{
    std::remove(paintedFile.c_str());
    timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const bench::ProcessResult result = bench::runProcess({ program }, true,
        { "LD_PRELOAD=" + hook, "BINDLOZ_BENCH_FIRST_PAINT_FILE=" + paintedFile, "QT_LOGGING_RULES=*.warning=false" });
    long long paintedNs = 0;
    std::ifstream(paintedFile) >> paintedNs;
    if (paintedNs == 0)
        throw std::runtime_error(program + " ended without painting a window");
    const long long startNs = static_cast<long long>(start.tv_sec) * 1000000000LL + start.tv_nsec;
    return { double(paintedNs - startNs) / 1e9, double(result.peakKiB) / 1024.0 };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr,
            "usage: %s <hook library> <program> <bare window program> <executables> <time goal> <memory goal>\n",
            argv[0]);
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 1);
    const std::string paintedFile = "/tmp/bindloz-bench-painted-" + std::to_string(getpid());
    const std::string executables = argv[4];
    const double timeGoal = std::atof(argv[5]);
    const double memoryGoal = std::atof(argv[6]);
    const int runs = bench::runsFromEnvironment(21);

    try {
        // One untimed run of each fills the page cache.
        runToFirstPaint(argv[1], argv[2], paintedFile);
        runToFirstPaint(argv[1], argv[3], paintedFile);
        std::vector<double> oursTime, bareTime, oursMemory, bareMemory, timeRatios, memoryRatios;
        for (int i = 0; i < runs; ++i) {
            // Alternate which one goes first, so that neither always finds
            // the caches as the other left them.
            Sample ours {}, bare {};
            if (i % 2) {
                bare = runToFirstPaint(argv[1], argv[3], paintedFile);
                ours = runToFirstPaint(argv[1], argv[2], paintedFile);
            } else {
                ours = runToFirstPaint(argv[1], argv[2], paintedFile);
                bare = runToFirstPaint(argv[1], argv[3], paintedFile);
            }
            oursTime.push_back(ours.seconds);
            bareTime.push_back(bare.seconds);
            oursMemory.push_back(ours.peakMiB);
            bareMemory.push_back(bare.peakMiB);
            timeRatios.push_back(ours.seconds / bare.seconds);
            memoryRatios.push_back(ours.peakMiB / bare.peakMiB);
        }
        std::remove(paintedFile.c_str());
        std::printf("start-up: %d pairs, platform %s\n", runs, std::getenv("QT_QPA_PLATFORM"));
        const std::string timeName = "first paint, " + executables + " exes";
        const std::string memoryName = "peak memory, " + executables + " exes";
        bench::printRatio(timeName.c_str(), bench::median(oursTime) * 1000, bench::median(bareTime) * 1000, timeGoal,
            "ms", bench::median(timeRatios));
        bench::printRatio(memoryName.c_str(), bench::median(oursMemory), bench::median(bareMemory), memoryGoal, "MiB",
            bench::median(memoryRatios));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_startup: %s\n", failure.what());
        return 1;
    }
    return 0;
}
