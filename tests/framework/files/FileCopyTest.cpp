// The import copy off the calling thread: holes kept, counts reported, and
// the cancel and failure paths (nothing visible, space given back).

#include "SmallDisk.h"
#include "support/TempDir.h"

#include "framework/files/FileCopy.h"
#include "framework/files/FolderItem.h"
#include "framework/files/SafeFileOps.h"
#include "framework/runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr uint64_t MiB = uint64_t(1) << 20;

// Bytes that differ from block to block.
std::string Pattern(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(((i + seed) * 2654435761u) >> 13);
    return bytes;
}

void WriteAt(const std::string& path, off_t offset, const std::string& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), offset), ssize_t(bytes.size()));
    close(fd);
}

std::string ReadAt(const std::string& path, off_t offset, size_t size)
{
    std::string bytes(size, '\0');
    const int fd = open(path.c_str(), O_RDONLY);
    const ssize_t n = fd < 0 ? -1 : pread(fd, bytes.data(), size, offset);
    if (fd >= 0)
        close(fd);
    bytes.resize(n < 0 ? 0 : size_t(n));
    return bytes;
}

uint64_t AllocatedBytes(const std::string& path)
{
    struct stat st { };
    stat(path.c_str(), &st);
    return uint64_t(st.st_blocks) * 512;
}

uint64_t FreeBytes(const std::string& path)
{
    struct statvfs sv { };
    statvfs(path.c_str(), &sv);
    return uint64_t(sv.f_bfree) * sv.f_frsize;
}

// Installs a waiter for the test's length, and the plain wait again after.
class ScopedWaiter {
public:
    explicit ScopedWaiter(FileCopyWaiter waiter)
        : m_previous(SetFileCopyWaiter(std::move(waiter)))
    {
    }
    ~ScopedWaiter() { SetFileCopyWaiter(std::move(m_previous)); }

private:
    FileCopyWaiter m_previous;
};

class FileCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(tmp.file("dest"));
        dest = FolderItem::FromPath(tmp.file("dest"));
    }
    void TearDown() override { SetFileCopySpeedLimitForTests(0); }

    // A file of `bytes` bytes of data that differ from block to block.
    std::string dataFile(const std::string& name, size_t bytes)
    {
        const std::string path = tmp.file(name);
        WriteFile(path, Pattern(bytes, 7));
        return path;
    }

    // A copy of `source` under way into dest through a hidden named temporary
    // file, as where the file system has no unnamed files.
    struct NamedCopy {
        fileops::UniqueFd from;
        fileops::UniqueFd dir;
        fileops::TempFile temp;
        int run(fileops::CopyMonitor& monitor)
        {
            return fileops::copyIntoTempFile(from.get(), temp, dir.get(), "game.exe", &monitor);
        }
    };
    NamedCopy namedCopy(const std::string& source)
    {
        NamedCopy copy { fileops::UniqueFd(open(source.c_str(), O_RDONLY | O_CLOEXEC)),
            fileops::openFolder(tmp.file("dest")), {} };
        EXPECT_EQ(fileops::createNamedTempFile(copy.dir.get(), "game.exe", 0644, copy.temp), 0);
        EXPECT_EQ(ListFolder(tmp.file("dest")).size(), 1u);
        return copy;
    }

    TempDir tmp;
    Ref<FolderItem> dest;
};

// An 8 GiB file holding 1 MiB of data in two places takes about 1 MiB once
// copied, and reads the same everywhere (holes read as zeros).
TEST_F(FileCopyTest, HolesOfASparseSourceStayHoles)
{
    const std::string source = tmp.file("sparse.exe");
    const std::string head = Pattern(512 * 1024, 1);
    const std::string middle = Pattern(512 * 1024, 2);
    WriteAt(source, 0, head);
    WriteAt(source, off_t(4096) * MiB, middle);
    ASSERT_EQ(truncate(source.c_str(), off_t(8192) * MiB), 0);
    if (AllocatedBytes(source) > 2 * MiB)
        GTEST_SKIP() << "the temporary folder's file system keeps no holes";

    FolderItem::FromPath(source)->CopyFileTo(dest);

    const std::string copy = tmp.file("dest/sparse.exe");
    EXPECT_EQ(fs::file_size(copy), 8192 * MiB);
    EXPECT_LE(AllocatedBytes(copy), 2 * MiB);
    EXPECT_EQ(ReadAt(copy, 0, head.size()), head);
    EXPECT_EQ(ReadAt(copy, off_t(4096) * MiB, middle.size()), middle);
    EXPECT_EQ(ReadAt(copy, off_t(2048) * MiB, 4096), std::string(4096, '\0'));
    // The last bytes are a hole in both.
    EXPECT_EQ(ReadAt(copy, off_t(8192) * MiB - 4096, 4096), std::string(4096, '\0'));
}

// A file that is all hole, and an empty file, keep their lengths.
TEST_F(FileCopyTest, AllHoleAndEmptyFilesKeepTheirLength)
{
    const std::string hole = tmp.file("hole.exe");
    WriteFile(hole, "");
    ASSERT_EQ(truncate(hole.c_str(), off_t(64) * MiB), 0);
    WriteFile(tmp.file("empty.exe"), "");

    FolderItem::FromPath(hole)->CopyFileTo(dest);
    FolderItem::FromPath(tmp.file("empty.exe"))->CopyFileTo(dest);

    EXPECT_EQ(fs::file_size(tmp.file("dest/hole.exe")), 64 * MiB);
    EXPECT_EQ(ReadAt(tmp.file("dest/hole.exe"), off_t(32) * MiB, 16), std::string(16, '\0'));
    EXPECT_EQ(fs::file_size(tmp.file("dest/empty.exe")), 0u);
}

// A file whose length says nothing (as under /proc) is read to its end.
TEST_F(FileCopyTest, FileWhoseLengthSaysNothingIsReadToItsEnd)
{
    FolderItem::FromPath("/proc/self/status")->CopyFileTo(dest->Child("status"));
    const std::string copy = ReadFile(tmp.file("dest/status"));
    EXPECT_NE(copy.find("Name:"), std::string::npos) << copy;
}

// The waiter sees the file, the folder, and counts that end at the data's
// size, holes left out.
TEST_F(FileCopyTest, TheWaiterSeesTheFileAndCountsItsDataOnly)
{
    const std::string source = tmp.file("game.exe");
    WriteAt(source, 0, Pattern(3 * MiB, 3));
    ASSERT_EQ(truncate(source.c_str(), off_t(64) * MiB), 0);
    const bool keepsHoles = AllocatedBytes(source) < 8 * MiB;

    std::string name, folder;
    uint64_t total = 0, copied = 0;
    bool threadSeen = false;
    const auto caller = std::this_thread::get_id();
    {
        ScopedWaiter waiter([&](FileCopyJob& job) {
            name = job.fileName();
            folder = job.folderPath();
            job.whenFinished([&] { threadSeen = std::this_thread::get_id() != caller; });
            job.wait();
            total = job.totalBytes();
            copied = job.copiedBytes();
        });
        FolderItem::FromPath(source)->CopyFileTo(dest);
    }

    EXPECT_EQ(name, "game.exe");
    EXPECT_EQ(folder, tmp.file("dest"));
    EXPECT_TRUE(threadSeen) << "the copy ran on the calling thread";
    if (keepsHoles) {
        EXPECT_EQ(total, 3 * MiB);
    }
    EXPECT_EQ(copied, total);
    EXPECT_EQ(fs::file_size(tmp.file("dest/game.exe")), 64 * MiB);
    EXPECT_EQ(ReadAt(tmp.file("dest/game.exe"), 0, 3 * MiB), Pattern(3 * MiB, 3));
}

// "Cancel" while the copy runs: the call raises the cancellation (no
// IOException), nothing is in sight, not even a temporary file, and the
// source is untouched.
TEST_F(FileCopyTest, CancelledCopyLeavesNothingAndRaisesTheCancellation)
{
    const std::string source = dataFile("game.exe", 8 * MiB);
    SetFileCopySpeedLimitForTests(4 * MiB);
    uint64_t copiedAtCancel = 0;
    uint64_t copiedAtEnd = 0;
    ScopedWaiter waiter([&](FileCopyJob& job) {
        while (job.copiedBytes() < MiB && !job.finished())
            std::this_thread::sleep_for(5ms);
        copiedAtCancel = job.copiedBytes();
        job.cancel();
        job.wait();
        copiedAtEnd = job.copiedBytes();
    });

    EXPECT_THROW(FolderItem::FromPath(source)->CopyFileTo(dest), CancelledException);

    EXPECT_GE(copiedAtCancel, MiB);
    EXPECT_LT(copiedAtEnd, 8 * MiB) << "the copy went on to its end after the cancel";
    EXPECT_TRUE(ListFolder(tmp.file("dest")).empty());
    EXPECT_EQ(ReadFile(source), Pattern(8 * MiB, 7));
}

// The space a cancelled copy had taken is free again when the call returns.
TEST_F(FileCopyTest, CancelledCopyGivesItsSpaceBack)
{
    const std::string source = dataFile("game.exe", 16 * MiB);
    fs::create_directories(tmp.file("disk"));
    SmallDisk disk(tmp.file("disk"), 64 * MiB);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    const uint64_t freeBefore = FreeBytes(tmp.file("disk"));
    SetFileCopySpeedLimitForTests(16 * MiB);
    uint64_t freeDuring = 0;
    ScopedWaiter waiter([&](FileCopyJob& job) {
        while (job.copiedBytes() < 4 * MiB && !job.finished())
            std::this_thread::sleep_for(5ms);
        freeDuring = FreeBytes(tmp.file("disk"));
        job.cancel();
        job.wait();
    });

    EXPECT_THROW(FolderItem::FromPath(source)->CopyFileTo(FolderItem::FromPath(tmp.file("disk"))), CancelledException);

    EXPECT_LE(freeDuring + 4 * MiB, freeBefore) << "the copy took no space while it ran";
    EXPECT_EQ(FreeBytes(tmp.file("disk")), freeBefore);
    EXPECT_TRUE(ListFolder(tmp.file("disk")).empty());
}

// Quit cancels every running copy through CancelFileCopies, also one whose
// caller simply blocks (no waiter installed).
TEST_F(FileCopyTest, CancelFileCopiesStopsACopyThatIsWaitedForPlainly)
{
    const std::string source = dataFile("game.exe", 8 * MiB);
    SetFileCopySpeedLimitForTests(4 * MiB);
    std::atomic<bool> done { false };
    std::thread quitter([&] {
        std::this_thread::sleep_for(300ms);
        CancelFileCopies();
        done = true;
    });

    EXPECT_THROW(FolderItem::FromPath(source)->CopyFileTo(dest), CancelledException);
    quitter.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(ListFolder(tmp.file("dest")).empty());
}

// A cancel that comes while the copy is being finished (after it got its
// name) still leaves nothing: the finished copy is removed again.
TEST_F(FileCopyTest, CancelAfterTheCopyWasNamedRemovesIt)
{
    const std::string source = dataFile("game.exe", MiB);
    ScopedWaiter waiter([](FileCopyJob& job) {
        job.wait();
        job.cancel();
    });

    EXPECT_THROW(FolderItem::FromPath(source)->CopyFileTo(dest), CancelledException);
    EXPECT_TRUE(ListFolder(tmp.file("dest")).empty());
}

// A failed copy is reported as ever, as an IOException naming the file, and
// a cancel that came too late to matter does not hide it.
TEST_F(FileCopyTest, FailuresAreStillReportedAsFailures)
{
    ScopedWaiter waiter([](FileCopyJob& job) { job.wait(); });
    try {
        FolderItem::FromPath("/proc/self/mem")->CopyFileTo(dest);
        FAIL() << "an unreadable file was copied";
    } catch (const IOException& failure) {
        EXPECT_EQ(std::string(failure.what()),
            "Could not read \u201C/proc/self/mem\u201D (the file being copied): Input/output error.");
    }
    EXPECT_TRUE(ListFolder(tmp.file("dest")).empty());
}

// A failure says which side failed: the file being copied could not be read,
// or its copy could not be written where it was to go.
TEST_F(FileCopyTest, MessagesSayWhetherReadingOrWritingFailed)
{
    const std::string game = dataFile("game.exe", 4096);
    const std::string locked = dataFile("locked.exe", 4096);
    chmod(locked.c_str(), 0);
    const bool mayReadAnything = geteuid() == 0;
    const struct {
        std::string source;
        Ref<FolderItem> destination;
        std::string message;
    } cases[] = {
        // /proc/self/mem is a regular file whose first bytes nobody may read.
        { "/proc/self/mem", dest,
            "Could not read \u201C/proc/self/mem\u201D (the file being copied): Input/output error." },
        { tmp.file("missing.exe"), dest,
            "Could not read \u201C" + tmp.file("missing.exe")
                + "\u201D (the file being copied): No such file or directory." },
        { locked, dest,
            mayReadAnything ? ""
                            : "Could not read \u201C" + locked + "\u201D (the file being copied): Permission denied." },
        { game, FolderItem::FromPath(tmp.file("nowhere/game.exe")),
            "Could not write the copy of \u201Cgame.exe\u201D to \u201C" + tmp.file("nowhere/game.exe")
                + "\u201D: No such file or directory." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        if (c.message.empty())
            continue; // Root reads every file whatever its mode.
        try {
            FolderItem::FromPath(c.source)->CopyFileTo(c.destination);
            ADD_FAILURE() << "the copy succeeded";
        } catch (const IOException& failure) {
            EXPECT_EQ(std::string(failure.what()), c.message);
        }
    }
    EXPECT_TRUE(ListFolder(tmp.file("dest")).empty());
}

// A source that someone cuts short or goes on writing while it is copied
// gives no copy: it would be neither the old content nor the new one.
TEST_F(FileCopyTest, SourceThatChangesWhileItIsCopiedGivesNoCopy)
{
    SetFileCopySpeedLimitForTests(8 * MiB);
    const struct {
        const char* title;
        std::function<void(const std::string&)> change;
    } cases[] = {
        { "shrinks", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), off_t(MiB)), 0); } },
        { "grows", [](const std::string& path) { WriteAt(path, off_t(2 * MiB), Pattern(MiB, 5)); } },
        // The same size, so only the file's times tell.
        { "is rewritten in place", [](const std::string& path) { WriteAt(path, 0, Pattern(MiB, 5)); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string source = dataFile("game.exe", 2 * MiB);
        bool changedMidway = false;
        ScopedWaiter waiter([&](FileCopyJob& job) {
            while (job.copiedBytes() == 0 && !job.finished())
                std::this_thread::sleep_for(1ms);
            changedMidway = !job.finished();
            c.change(source);
            job.wait();
        });
        try {
            FolderItem::FromPath(source)->CopyFileTo(dest);
            ADD_FAILURE() << "a copy of a changing file was made";
        } catch (const IOException& failure) {
            EXPECT_EQ(std::string(failure.what()),
                "Could not copy \u201Cgame.exe\u201D into \u201C" + tmp.file("dest")
                    + "\u201D: it changed while it was being copied, so no copy was made. Please try again once "
                      "the file is complete.");
            // No failure of the system: no errno value goes with it.
            EXPECT_EQ(failure.errorNumber(), 0);
        }
        EXPECT_TRUE(changedMidway) << "the copy was over before the file changed";
        EXPECT_TRUE(ListFolder(tmp.file("dest")).empty());
    }
}

// Where the file system has no unnamed files, the hidden named temporary file
// of a copy whose source changed goes as well.
TEST_F(FileCopyTest, ChangedSourceLeavesNoNamedTemporaryFile)
{
    const std::string source = dataFile("game.exe", 2 * MiB);
    NamedCopy named = namedCopy(source);
    fileops::CopyMonitor monitor;
    monitor.bytesPerSecond = 8 * MiB;
    int result = 0;
    std::atomic<bool> over { false };
    std::thread copy([&] {
        result = named.run(monitor);
        over = true;
    });
    while (monitor.copiedBytes == 0 && !over)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(truncate(source.c_str(), off_t(MiB)), 0);
    copy.join();

    EXPECT_EQ(result, fileops::kSourceChanged);
    EXPECT_EQ(monitor.fault, fileops::CopyFault::SourceChanged);
    EXPECT_TRUE(ListFolder(tmp.file("dest")).empty());
}

// A copy onto a full disk fails with the disk's reason and gives the space
// back, as before.
TEST_F(FileCopyTest, CopyOntoAFullDiskFailsAndGivesTheSpaceBack)
{
    const std::string source = dataFile("big.exe", 4 * MiB);
    fs::create_directories(tmp.file("disk"));
    SmallDisk disk(tmp.file("disk"), MiB);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    const uint64_t freeBefore = FreeBytes(tmp.file("disk"));

    try {
        FolderItem::FromPath(source)->CopyFileTo(FolderItem::FromPath(tmp.file("disk")));
        FAIL() << "a copy onto a full disk succeeded";
    } catch (const IOException& failure) {
        EXPECT_EQ(failure.errorNumber(), ENOSPC) << failure.what();
        EXPECT_EQ(std::string(failure.what()),
            "Could not write the copy of \u201Cbig.exe\u201D into \u201C" + tmp.file("disk")
                + "\u201D: No space left on device.");
    }
    EXPECT_EQ(FreeBytes(tmp.file("disk")), freeBefore);
    EXPECT_TRUE(ListFolder(tmp.file("disk")).empty());
}

// A move across file systems copies the same way; cancelled, it leaves the
// source where it was and nothing at the destination.
TEST_F(FileCopyTest, CancelledMoveAcrossFileSystemsKeepsTheSource)
{
    const std::string source = dataFile("game.exe", 8 * MiB);
    fs::create_directories(tmp.file("disk"));
    SmallDisk disk(tmp.file("disk"), 64 * MiB);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    SetFileCopySpeedLimitForTests(4 * MiB);
    ScopedWaiter waiter([](FileCopyJob& job) {
        while (job.copiedBytes() < MiB && !job.finished())
            std::this_thread::sleep_for(5ms);
        job.cancel();
        job.wait();
    });

    const Ref<FolderItem> item = FolderItem::FromPath(source);
    EXPECT_THROW(item->MoveFileTo(FolderItem::FromPath(tmp.file("disk"))), CancelledException);
    EXPECT_EQ(item->NativePath(), source);
    EXPECT_EQ(ReadFile(source), Pattern(8 * MiB, 7));
    EXPECT_TRUE(ListFolder(tmp.file("disk")).empty());
}

// A move across file systems is a copy, and its failures say which side
// failed as a copy's do: the file being moved could not be read, its copy
// could not be written, it changed meanwhile, or neither (the name is taken).
// Each leaves the source where it was and nothing new at the destination.
TEST_F(FileCopyTest, MoveMessagesSayWhichSideFailed)
{
    fs::create_directories(tmp.file("disk"));
    SmallDisk disk(tmp.file("disk"), 4 * MiB);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    WriteFile(tmp.file("disk/taken.exe"), "taken");
    const std::string into = "\u201D into \u201C" + tmp.file("disk") + "\u201D: ";
    const struct {
        std::string source;
        std::function<void(const std::string&)> meanwhile;
        std::string message;
    } cases[] = {
        // /proc/self/mem is a regular file whose first bytes nobody may read.
        { "/proc/self/mem", nullptr,
            "Could not read \u201C/proc/self/mem\u201D (the file being moved): Input/output error." },
        { dataFile("big.exe", 8 * MiB), nullptr,
            "Could not write the copy of \u201Cbig.exe" + into + "No space left on device." },
        { dataFile("game.exe", 2 * MiB), [](const std::string& path) { WriteAt(path, 0, Pattern(MiB, 5)); },
            "Could not move \u201Cgame.exe" + into
                + "it changed while it was being copied, so it was not moved. Please try again once the file is "
                  "complete." },
        { dataFile("taken.exe", MiB), nullptr, "Could not move \u201Ctaken.exe" + into + "File exists." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        SetFileCopySpeedLimitForTests(c.meanwhile ? 8 * MiB : 0);
        ScopedWaiter waiter([&](FileCopyJob& job) {
            while (c.meanwhile && job.copiedBytes() == 0 && !job.finished())
                std::this_thread::sleep_for(1ms);
            if (c.meanwhile)
                c.meanwhile(c.source);
            job.wait();
        });
        const Ref<FolderItem> item = FolderItem::FromPath(c.source);
        try {
            item->MoveFileTo(FolderItem::FromPath(tmp.file("disk")));
            ADD_FAILURE() << "the move succeeded";
        } catch (const IOException& failure) {
            EXPECT_EQ(std::string(failure.what()), c.message);
        }
        EXPECT_EQ(item->NativePath(), c.source);
        EXPECT_TRUE(PathExists(c.source));
        EXPECT_EQ(ListFolder(tmp.file("disk")), std::vector<std::string> { "taken.exe" });
    }
}

// Where the file system has no unnamed files, the copy goes through a hidden
// named one, which a cancel removes.
TEST_F(FileCopyTest, CancelRemovesANamedTemporaryFile)
{
    NamedCopy named = namedCopy(dataFile("game.exe", 4 * MiB));
    fileops::CopyMonitor monitor;
    monitor.cancelled = true;

    EXPECT_EQ(named.run(monitor), ECANCELED);
    EXPECT_TRUE(ListFolder(tmp.file("dest")).empty());
}

} // namespace
