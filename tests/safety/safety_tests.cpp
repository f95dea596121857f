// Crash and full-disk safety of every write the program makes: the property
// list written back through CreateTextFile, the import's CopyFileTo and its
// MoveFileTo. A writer process is killed with SIGKILL after a random delay,
// over and over, and each time the files must be whole (the old content or
// the new one) with nothing else in their folders. Then the disk is filled
// (a small tmpfs in a mount namespace of our own): the write must fail with
// a message, the original must survive whole, nothing partial may appear
// and no space may stay taken.
//
// The random delays come from BINDLOZ_SAFETY_SEED when it is set, so that a
// failing run can be repeated; the seed in use is printed.

#include "Content.h"
#include "support/TempDir.h"

#include "framework/files/FolderItem.h"
#include "framework/files/TextStreams.h"
#include "framework/runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

constexpr std::size_t MiB = 1024 * 1024;

std::mt19937_64& randomEngine()
{
    static std::mt19937_64 engine = [] {
        uint64_t seed = std::random_device {}();
        if (const char* fixed = std::getenv("BINDLOZ_SAFETY_SEED"))
            seed = std::strtoull(fixed, nullptr, 10);
        std::cout << "safety seed: " << seed << " (set BINDLOZ_SAFETY_SEED to repeat)\n";
        return std::mt19937_64(seed);
    }();
    return engine;
}

std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void removeEntries(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(entry.path());
}

pid_t startWriter(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all { SAFETY_WRITER };
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SAFETY_WRITER, nullptr, nullptr, argv.data(), environ);
    if (spawned != 0)
        throw std::runtime_error(std::string("cannot start the writer: ") + std::strerror(spawned));
    return pid;
}

int reap(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return status;
}

// Starts the writer with the arguments, kills it with SIGKILL after `delay`
// and reaps it. Returns true when the kill came before the writer ended on
// its own; a writer that ended must have ended with status 0.
bool runWriterAndKill(const std::vector<std::string>& arguments, microseconds delay)
{
    const pid_t pid = startWriter(arguments);
    if (delay.count() > 0)
        std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    const int status = reap(pid);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed on its own, status " << status;
    return false;
}

// The time one whole run of the writer takes, start-up included: the median
// of three runs, each prepared by `setUp`.
microseconds timeWholeRun(const std::vector<std::string>& arguments, const std::function<void()>& setUp)
{
    std::vector<microseconds> runs;
    for (int i = 0; i < 3; ++i) {
        setUp();
        const auto start = Clock::now();
        const int status = reap(startWriter(arguments));
        runs.push_back(std::chrono::duration_cast<microseconds>(Clock::now() - start));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed, status " << status;
    }
    std::sort(runs.begin(), runs.end());
    return runs[1];
}

// A delay from nothing to a little past a whole run, so that kills land
// before the start, in every phase of the write and after the end.
microseconds randomDelay(microseconds wholeRun)
{
    std::uniform_int_distribution<int64_t> pick(0, wholeRun.count() * 11 / 10);
    return microseconds(pick(randomEngine()));
}

struct Tally {
    int trials = 0;
    int killed = 0;
    int newContent = 0;
    int leftoversSwept = 0;
    void print(const char* what) const
    {
        std::cout << what << ": " << trials << " trials, " << killed << " killed while running, " << newContent
                  << " ended with the new content, " << leftoversSwept << " left a temporary file for the next write\n";
    }
};

// True for the name of a writer's temporary file for `target`: hidden, tied
// to the target's name, ending in ".tmp".
bool isTemporaryFileOf(const std::string& name, const std::string& target)
{
    const std::string prefix = "." + target + ".";
    return name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0
        && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

// Writes `content` over the file through the framework, as the next "Run!"
// would.
void rewrite(const std::string& path, const std::string& content)
{
    const Ref<TextOutputStream> out = Present(FolderItem::FromPath(path)->CreateTextFile(), path);
    out->Write(content);
    out->Close();
}

mode_t modeOf(const std::string& path)
{
    struct stat st { };
    if (stat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

TEST(CrashSafety, TextFileIsAlwaysTheOldOrTheNewContent)
{
    TempDir dir;
    const std::string target = dir.file("info.plist");
    const std::string oldContent = MakeContent(2 * MiB, 1);
    const std::string newContent = MakeContent(3 * MiB, 2);
    const std::vector<std::string> arguments { "write", target, std::to_string(newContent.size()), "2" };
    auto setUp = [&] {
        std::filesystem::remove(target);
        WriteFile(target, oldContent);
        chmod(target.c_str(), 0640);
    };
    const microseconds wholeRun = timeWholeRun(arguments, setUp);

    Tally tally;
    for (; tally.trials < 90; ++tally.trials) {
        setUp();
        tally.killed += runWriterAndKill(arguments, randomDelay(wholeRun));
        const std::string now = ReadFile(target);
        const bool isNew = now == newContent;
        tally.newContent += isNew;
        ASSERT_TRUE(isNew || now == oldContent)
            << "trial " << tally.trials << ": the file holds " << now.size() << " bytes of neither content";
        const std::vector<std::string> names = entries(dir.path());
        if (names != std::vector<std::string> { "info.plist" }) {
            // A writer killed between naming its temporary file and renaming
            // it over the target leaves that one hidden file; no replace can
            // close that gap. The next write of the file must take it away.
            ASSERT_EQ(names.size(), 2u) << "trial " << tally.trials << ": stray entries";
            ASSERT_TRUE(isTemporaryFileOf(names[0], "info.plist")) << "trial " << tally.trials << ": " << names[0];
            rewrite(target, now);
            ASSERT_EQ(entries(dir.path()), std::vector<std::string> { "info.plist" })
                << "trial " << tally.trials << ": the next write left the temporary file";
            ASSERT_EQ(ReadFile(target), now) << "trial " << tally.trials;
            ++tally.leftoversSwept;
        }
        ASSERT_EQ(modeOf(target), 0640u) << "trial " << tally.trials;
    }
    tally.print("CreateTextFile");
    EXPECT_GT(tally.killed, 0);
}

TEST(CrashSafety, CopyIsWholeOrAbsent)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("drive_c"));
    std::filesystem::create_directory(dir.file("source"));
    const std::string source = dir.file("source/game.exe");
    const std::string content = MakeContent(4 * MiB, 3);
    WriteFile(source, content);
    const std::string folder = dir.file("drive_c");
    const std::vector<std::string> arguments { "copy", source, folder };
    const microseconds wholeRun = timeWholeRun(arguments, [&] { removeEntries(folder); });

    Tally tally;
    for (; tally.trials < 70; ++tally.trials) {
        removeEntries(folder);
        tally.killed += runWriterAndKill(arguments, randomDelay(wholeRun));
        const auto names = entries(folder);
        if (!names.empty()) {
            ASSERT_EQ(names, std::vector<std::string> { "game.exe" }) << "trial " << tally.trials;
            ASSERT_TRUE(ReadFile(folder + "/game.exe") == content) << "trial " << tally.trials << ": a partial copy";
            ++tally.newContent;
        }
        ASSERT_EQ(entries(dir.file("source")), std::vector<std::string> { "game.exe" });
    }
    ASSERT_TRUE(ReadFile(source) == content);
    tally.print("CopyFileTo");
    EXPECT_GT(tally.killed, 0);
}

// Checks the two folders of a move after a kill: the file is whole in one of
// them, and in both only where the move copies across file systems and was
// killed between the finished copy and the removal of the source.
void expectMoveState(const std::string& from, const std::string& to, const std::string& content, bool mayBeInBoth,
    int trial, Tally& tally)
{
    const auto sourceNames = entries(from);
    const auto destinationNames = entries(to);
    const std::vector<std::string> one { "game.exe" };
    ASSERT_TRUE(sourceNames.empty() || sourceNames == one) << "trial " << trial << ": stray entries at the source";
    ASSERT_TRUE(destinationNames.empty() || destinationNames == one) << "trial " << trial << ": stray entries";
    ASSERT_FALSE(sourceNames.empty() && destinationNames.empty()) << "trial " << trial << ": the file is lost";
    if (!mayBeInBoth) {
        ASSERT_FALSE(!sourceNames.empty() && !destinationNames.empty()) << "trial " << trial << ": in both folders";
    }
    if (!sourceNames.empty()) {
        ASSERT_TRUE(ReadFile(from + "/game.exe") == content) << "trial " << trial << ": the source was damaged";
    }
    if (!destinationNames.empty()) {
        ASSERT_TRUE(ReadFile(to + "/game.exe") == content) << "trial " << trial << ": a partial file was moved in";
        ++tally.newContent;
    }
}

// Kills a writer that moves game.exe from `from` into `to`, over and over,
// and checks after each kill where the file is (expectMoveState).
void runMoveTrials(const std::string& from, const std::string& to, const std::string& content, bool acrossFileSystems,
    const char* what)
{
    const std::vector<std::string> arguments { "move", from + "/game.exe", to };
    auto setUp = [&] {
        removeEntries(from);
        removeEntries(to);
        WriteFile(from + "/game.exe", content);
    };
    const microseconds wholeRun = timeWholeRun(arguments, setUp);

    Tally tally;
    for (; tally.trials < 40; ++tally.trials) {
        setUp();
        tally.killed += runWriterAndKill(arguments, randomDelay(wholeRun));
        expectMoveState(from, to, content, acrossFileSystems, tally.trials, tally);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    tally.print(what);
    EXPECT_GT(tally.killed, 0);
}

TEST(CrashSafety, MoveWithinOneFileSystemLeavesTheFileInExactlyOnePlace)
{
    TempDir dir;
    const std::string from = dir.file("drive_c");
    const std::string to = dir.file("drive_c_exes");
    std::filesystem::create_directory(from);
    std::filesystem::create_directory(to);
    runMoveTrials(from, to, MakeContent(4 * MiB, 4), false, "MoveFileTo");
}

// A folder on another file system than the temporary folder, or "" when
// there is none to be had (/dev/shm is a tmpfs on most Linux systems).
std::string folderOnAnotherFileSystem(const std::string& near)
{
    struct stat here {
    }, there {};
    if (stat(near.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        return {};
    std::string pattern = "/dev/shm/bindloz-safety-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

TEST(CrashSafety, MoveAcrossFileSystemsRemovesTheSourceOnlyAfterAWholeCopy)
{
    TempDir dir;
    const std::string from = folderOnAnotherFileSystem(dir.path());
    if (from.empty())
        GTEST_SKIP() << "no second file system (/dev/shm) to move across";
    struct Cleanup {
        std::string path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup { from };
    const std::string to = dir.file("exes");
    std::filesystem::create_directory(to);
    runMoveTrials(from, to, MakeContent(4 * MiB, 5), true, "MoveFileTo across file systems");
}

// --- Full disk -------------------------------------------------------------

// What a scenario found wrong, collected in the child and sent to the test.
using Findings = std::vector<std::string>;

void check(Findings& findings, bool ok, const std::string& what)
{
    if (!ok)
        findings.push_back(what);
}

uint64_t freeBytes(const std::string& path)
{
    struct statvfs fs { };
    statvfs(path.c_str(), &fs);
    return uint64_t(fs.f_bavail) * fs.f_frsize;
}

// Takes all free space of the file system of `folder` but `leave` bytes.
void fillUp(const std::string& folder, uint64_t leave)
{
    const uint64_t available = freeBytes(folder);
    const std::string block(64 * 1024, 'f');
    std::ofstream filler(folder + "/filler", std::ios::binary);
    for (uint64_t written = 0; written + leave < available; written += block.size())
        filler.write(
            block.data(), static_cast<std::streamsize>(std::min<uint64_t>(block.size(), available - leave - written)));
}

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    return bool(out);
}

// Runs `scenario` in a child process with a mount namespace of its own, in
// which a tmpfs of `size` bytes lies over `mountPoint`. The test is skipped
// with the reason when no such namespace can be made here.
void runOnSmallDisk(const std::string& mountPoint, uint64_t size, const std::function<void(Findings&)>& scenario)
{
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(channel[0]);
        auto say = [&](const std::string& text) {
            const std::string line = text + "\n";
            if (write(channel[1], line.data(), line.size()) < 0)
                _exit(2);
        };
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (uid == 0 ? unshare(CLONE_NEWNS) != 0 : unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            say(std::string("cannot make a mount namespace: ") + std::strerror(errno));
            _exit(77);
        }
        if (uid != 0
            && !(writeText("/proc/self/setgroups", "deny")
                && writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
                && writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))) {
            say("cannot map the user into the namespace");
            _exit(77);
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount(
                   "tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + std::to_string(size)).c_str())
                != 0) {
            say(std::string("cannot mount a small tmpfs: ") + std::strerror(errno));
            _exit(77);
        }
        Findings findings;
        try {
            scenario(findings);
        } catch (const std::exception& e) {
            findings.push_back(std::string("unexpected failure: ") + e.what());
        }
        for (const auto& finding : findings)
            say(finding);
        _exit(findings.empty() ? 0 : 1);
    }
    close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, std::size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the scenario crashed, status " << status << "\n" << report;
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << report;
    EXPECT_EQ(WEXITSTATUS(status), 0) << report;
}

constexpr uint64_t SmallDisk = 8 * MiB;
constexpr uint64_t LeftFree = 256 * 1024;

TEST(FullDisk, TextFileWriteFailsAndKeepsTheOldContent)
{
    TempDir dir;
    const std::string disk = dir.file("disk");
    std::filesystem::create_directory(disk);
    runOnSmallDisk(disk, SmallDisk, [&](Findings& findings) {
        const std::string target = disk + "/info.plist";
        const std::string oldContent = MakeContent(MiB, 6);
        const std::string newContent = MakeContent(2 * MiB, 7);
        WriteFile(target, oldContent);
        fillUp(disk, LeftFree);
        const uint64_t before = freeBytes(disk);

        std::string message;
        try {
            auto stream = FolderItem::FromPath(target)->CreateTextFile();
            check(findings, bool(stream), "CreateTextFile gave no stream for a writable file");
            if (stream) {
                stream->Write(newContent);
                stream->Close();
            }
        } catch (const IOException& failure) {
            message = failure.what();
        }
        check(findings, !message.empty(), "the full disk was not reported");
        check(findings, message.find("info.plist") != std::string::npos,
            "the message does not name the file: " + message);
        check(findings, ReadFile(target) == oldContent, "the old content did not survive whole");
        check(findings, entries(disk) == std::vector<std::string> { "filler", "info.plist" }, "a stray entry appeared");
        check(findings, freeBytes(disk) == before, "the failed write keeps space taken");

        // With room again the same write goes through.
        std::filesystem::remove(disk + "/filler");
        if (auto stream = FolderItem::FromPath(target)->CreateTextFile()) {
            stream->Write(newContent);
            stream->Close();
        }
        check(findings, ReadFile(target) == newContent, "the write with room again did not give the new content");
    });
}

TEST(FullDisk, CopyFailsAndLeavesNothing)
{
    TempDir dir;
    const std::string disk = dir.file("disk");
    std::filesystem::create_directory(disk);
    const std::string source = dir.file("game.exe");
    const std::string content = MakeContent(2 * MiB, 8);
    WriteFile(source, content);
    runOnSmallDisk(disk, SmallDisk, [&](Findings& findings) {
        const std::string folder = disk + "/drive_c";
        std::filesystem::create_directory(folder);
        fillUp(disk, LeftFree);
        const uint64_t before = freeBytes(disk);

        std::string message;
        try {
            FolderItem::FromPath(source)->CopyFileTo(FolderItem::FromPath(folder));
        } catch (const IOException& failure) {
            message = failure.what();
        }
        check(findings, !message.empty(), "the full disk was not reported");
        check(
            findings, message.find("game.exe") != std::string::npos, "the message does not name the file: " + message);
        check(findings, entries(folder).empty(), "something of the failed copy is visible");
        check(findings, freeBytes(disk) == before, "the failed copy keeps space taken");
        check(findings, ReadFile(source) == content, "the source changed");

        std::filesystem::remove(disk + "/filler");
        FolderItem::FromPath(source)->CopyFileTo(FolderItem::FromPath(folder));
        check(findings, ReadFile(folder + "/game.exe") == content, "the copy with room again is not whole");
    });
}

TEST(FullDisk, MoveAcrossFileSystemsFailsAndKeepsTheSource)
{
    TempDir dir;
    const std::string disk = dir.file("disk");
    std::filesystem::create_directory(disk);
    std::filesystem::create_directory(dir.file("drive_c"));
    const std::string source = dir.file("drive_c/game.exe");
    const std::string content = MakeContent(2 * MiB, 9);
    WriteFile(source, content);
    runOnSmallDisk(disk, SmallDisk, [&](Findings& findings) {
        const std::string folder = disk + "/exes";
        std::filesystem::create_directory(folder);
        fillUp(disk, LeftFree);
        const uint64_t before = freeBytes(disk);

        std::string message;
        try {
            FolderItem::FromPath(source)->MoveFileTo(FolderItem::FromPath(folder));
        } catch (const IOException& failure) {
            message = failure.what();
        }
        check(findings, !message.empty(), "the full disk was not reported");
        check(
            findings, message.find("game.exe") != std::string::npos, "the message does not name the file: " + message);
        check(findings, entries(folder).empty(), "something of the failed move is visible");
        check(findings, freeBytes(disk) == before, "the failed move keeps space taken");
        check(findings, PathExists(source) && ReadFile(source) == content, "the source did not survive whole");

        std::filesystem::remove(disk + "/filler");
        FolderItem::FromPath(source)->MoveFileTo(FolderItem::FromPath(folder));
        check(findings, ReadFile(folder + "/game.exe") == content, "the move with room again is not whole");
        check(findings, !PathExists(source), "the source stayed after a successful move");
    });
}

} // namespace
