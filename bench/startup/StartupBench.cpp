// Start-up to the main window shown, and peak memory, of the program
// against a bare Qt window of the same size, run alternately, medians of
// several runs.
//
//   bench_startup <shown hook library> <program> <bare window program>
//
// Both programs run on the platform given by QT_QPA_PLATFORM (offscreen
// unless set) with the hook preloaded, which stops each at its first paint.

#include "common/BenchSupport.h"

#include <fstream>
#include <unistd.h>

namespace {

struct Sample {
    double seconds;
    double peakMiB;
};

Sample runToShown(
    const std::string& hook, const std::string& program, const std::string& shownFile, bool withText = false)
{
    std::remove(shownFile.c_str());
    timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const bench::ProcessResult result = bench::runProcess(
        withText ? std::vector<std::string> { program, "--text" } : std::vector<std::string> { program }, true,
        { "LD_PRELOAD=" + hook, "BINDLOZ_BENCH_SHOWN_FILE=" + shownFile, "QT_LOGGING_RULES=*.warning=false" });
    long long shownNs = 0;
    std::ifstream(shownFile) >> shownNs;
    if (shownNs == 0)
        throw std::runtime_error(program + " ended without showing a window");
    const long long startNs = static_cast<long long>(start.tv_sec) * 1000000000LL + start.tv_nsec;
    return { double(shownNs - startNs) / 1e9, double(result.peakKiB) / 1024.0 };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <hook library> <program> <bare window program>\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "offscreen", 1);
    const std::string shownFile = "/tmp/bindloz-bench-shown-" + std::to_string(getpid());
    const int runs = bench::runsFromEnvironment(21);

    try {
        // One untimed run of each fills the page cache.
        runToShown(argv[1], argv[2], shownFile);
        runToShown(argv[1], argv[3], shownFile);
        std::vector<double> oursTime, bareTime, oursMemory, bareMemory, textTime, textMemory;
        for (int i = 0; i < runs; ++i) {
            const Sample ours = runToShown(argv[1], argv[2], shownFile);
            const Sample bare = runToShown(argv[1], argv[3], shownFile);
            const Sample text = runToShown(argv[1], argv[3], shownFile, true);
            textTime.push_back(text.seconds);
            textMemory.push_back(text.peakMiB);
            oursTime.push_back(ours.seconds);
            bareTime.push_back(bare.seconds);
            oursMemory.push_back(ours.peakMiB);
            bareMemory.push_back(bare.peakMiB);
        }
        std::remove(shownFile.c_str());
        std::printf("start-up: %d runs each, platform %s\n", runs, std::getenv("QT_QPA_PLATFORM"));
        bench::printRatio(
            "start-up to shown (100 exes)", bench::median(oursTime) * 1000, bench::median(bareTime) * 1000, 1.15, "ms");
        bench::printRatio("peak memory at shown", bench::median(oursMemory), bench::median(bareMemory), 1.15, "MiB");
        std::printf("for comparison, the bare window with one line of text: %.4gms, %.4gMiB\n",
            bench::median(textTime) * 1000, bench::median(textMemory));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_startup: %s\n", failure.what());
        return 1;
    }
    return 0;
}
