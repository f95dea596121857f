#pragma once

// Small helpers shared by the benchmark programs: a clock, medians, running
// a baseline command and timing it, and printing a figure as a ratio.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline int runsFromEnvironment(int fallback)
{
    const char* text = std::getenv("BENCH_RUNS");
    const int runs = text ? std::atoi(text) : fallback;
    return runs > 0 ? runs : fallback;
}

struct ProcessResult {
    int status = 0;
    double seconds = 0;
    long peakKiB = 0;
};

// Runs a command (argv[0] looked up in PATH) with stdout sent to /dev/null
// when `quiet`, waits for it and reports its time and peak resident memory.
inline ProcessResult runProcess(
    const std::vector<std::string>& command, bool quiet = true, const std::vector<std::string>& extraEnvironment = {})
{
    std::vector<std::string> arguments = command;
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> environment = extraEnvironment;
    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back(e.data());
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    ProcessResult result;
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot run " + command[0] + ": " + std::strerror(spawned));
    struct rusage usage { };
    while (wait4(pid, &result.status, 0, &usage) < 0 && errno == EINTR) { }
    result.seconds = secondsSince(start);
    result.peakKiB = usage.ru_maxrss;
    if (!WIFEXITED(result.status) || WEXITSTATUS(result.status) != 0)
        throw std::runtime_error(command[0] + " failed with status " + std::to_string(result.status));
    return result;
}

// One line per figure, the same shape everywhere so that bench/run can
// collect them: "figure: <name> ours=<x> baseline=<y> ratio=<r> goal<=<g> <ok|MISSED>".
// The ratio is ours / baseline unless given (a median of pairwise ratios).
inline void printRatio(
    const char* name, double ours, double baseline, double goal, const char* unit, double givenRatio = -1)
{
    const double ratio = givenRatio >= 0 ? givenRatio : baseline > 0 ? ours / baseline : 0;
    std::printf("figure: %-34s ours=%.4g%s baseline=%.4g%s ratio=%.3f goal<=%.2f %s\n", name, ours, unit, baseline,
        unit, ratio, goal, ratio <= goal ? "ok" : "MISSED");
    std::fflush(stdout);
}

} // namespace bench
