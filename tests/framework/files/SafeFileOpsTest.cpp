#include "SmallDisk.h"
#include "support/TempDir.h"

#include "framework/files/SafeFileOps.h"
#include "framework/files/TextStreams.h"
#include "framework/runtime/Exceptions.h"
#include "framework/text/Text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The fallbacks for file systems without O_TMPFILE or RENAME_NOREPLACE are
// taken only where the kernel refuses those; this machine's do not, so the
// fallbacks are driven directly here.
namespace {

class SafeFileOpsTest : public ::testing::Test {
protected:
    void SetUp() override { dir = fileops::openFolder(tmp.path()); }

    fileops::TempFile namedTemp(const std::string& content)
    {
        fileops::TempFile temp;
        EXPECT_EQ(fileops::createNamedTempFile(dir.get(), "info.plist", 0644, temp), 0);
        EXPECT_EQ(temp.name.front(), '.');
        EXPECT_EQ(fileops::writeAll(temp.fd.get(), content.data(), content.size()), 0);
        return temp;
    }

    TempDir tmp;
    fileops::UniqueFd dir;
};

// The id of a process that has ended (a child that exited at once and was
// reaped), as a leftover's name holds it; "" when no child could be made.
std::string GoneProcessId()
{
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0)
        _exit(0);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return std::to_string(child);
}

TEST_F(SafeFileOpsTest, NamedTemporaryFilesNeverReplaceAndNeverStay)
{
    WriteFile(tmp.file("taken"), "old");
    auto temp = namedTemp("new");
    EXPECT_EQ(fileops::publishNoReplace(temp, dir.get(), "taken"), EEXIST);
    EXPECT_EQ(ReadFile(tmp.file("taken")), "old");
    fileops::discardTempFile(temp, dir.get());
    EXPECT_EQ(ListFolder(tmp.path()), std::vector<std::string> { "taken" });

    auto fresh = namedTemp("fresh");
    EXPECT_EQ(fileops::publishNoReplace(fresh, dir.get(), "fresh"), 0);
    fileops::discardTempFile(fresh, dir.get());
    EXPECT_EQ(ReadFile(tmp.file("fresh")), "fresh");

    auto replacing = namedTemp("replaced");
    EXPECT_EQ(fileops::publishReplacing(replacing, dir.get(), "taken"), 0);
    fileops::discardTempFile(replacing, dir.get());
    EXPECT_EQ(ReadFile(tmp.file("taken")), "replaced");
    EXPECT_EQ(ListFolder(tmp.path()), (std::vector<std::string> { "fresh", "taken" }));
}

TEST_F(SafeFileOpsTest, UnnamedTemporaryFileReplacesWithoutTrace)
{
    WriteFile(tmp.file("target"), "old");
    fileops::TempFile temp;
    ASSERT_EQ(fileops::createTempFile(dir.get(), "target", 0644, temp), 0);
    ASSERT_EQ(fileops::writeAll(temp.fd.get(), "new", 3), 0);
    EXPECT_EQ(fileops::publishNoReplace(temp, dir.get(), "target"), EEXIST);
    EXPECT_EQ(fileops::publishReplacing(temp, dir.get(), "target"), 0);
    fileops::discardTempFile(temp, dir.get());
    EXPECT_EQ(ReadFile(tmp.file("target")), "new");
    EXPECT_EQ(ListFolder(tmp.path()), std::vector<std::string> { "target" });
}

TEST_F(SafeFileOpsTest, RenameByLinkNeverReplaces)
{
    WriteFile(tmp.file("a"), "A");
    WriteFile(tmp.file("b"), "B");
    EXPECT_EQ(fileops::renameByLink(dir.get(), "a", dir.get(), "b"), EEXIST);
    EXPECT_EQ(ReadFile(tmp.file("a")), "A");
    EXPECT_EQ(ReadFile(tmp.file("b")), "B");
    EXPECT_EQ(fileops::renameByLink(dir.get(), "a", dir.get(), "c"), 0);
    EXPECT_EQ(ListFolder(tmp.path()), (std::vector<std::string> { "b", "c" }));
    EXPECT_EQ(ReadFile(tmp.file("c")), "A");
}

// An output stream over a named temporary file, as made where O_TMPFILE is
// missing: abandoned, it removes its file; closed, it replaces the target.
TEST_F(SafeFileOpsTest, OutputStreamOverANamedTemporaryFile)
{
    WriteFile(tmp.file("info.plist"), "old");
    for (bool commit : { false, true }) {
        auto temp = namedTemp("");
        auto out = std::make_shared<TextOutputStream>(temp.fd.release(), tmp.file("info.plist"), tmp.file(temp.name));
        out->Write("new");
        if (commit)
            out->Close();
        out.reset();
        EXPECT_EQ(ReadFile(tmp.file("info.plist")), commit ? "new" : "old");
        EXPECT_EQ(ListFolder(tmp.path()), std::vector<std::string> { "info.plist" });
    }
}

TEST(SafeFileOpsPaths, NamesAndPaths)
{
    for (const char* bad : { "", ".", "..", "a/b", "/", "a/" })
        EXPECT_FALSE(fileops::isEntryName(bad)) << bad;
    EXPECT_FALSE(fileops::isEntryName(std::string("a\0b", 3)));
    for (const char* good : { "a", "...", ".hidden", "a b.exe", "ä\\b" })
        EXPECT_TRUE(fileops::isEntryName(good)) << good;

    EXPECT_EQ(fileops::normalizePath("/a//b/./c/../d/"), "/a/b/d");
    EXPECT_EQ(fileops::normalizePath("/../.."), "/");
    EXPECT_EQ(fileops::splitPath("/a/b"), (std::pair<std::string, std::string> { "/a", "b" }));
    EXPECT_EQ(fileops::splitPath("/a"), (std::pair<std::string, std::string> { "/", "a" }));
    EXPECT_EQ(QuotedName("a.exe"), "\u201Ca.exe\u201D");
    EXPECT_EQ(fileops::errorText(ENOSPC), "No space left on device");
}

} // namespace

// A writer or copy killed between naming its temporary file and renaming it
// into place leaves the file behind; the next write or copy into that folder
// removes it, whichever file it was for, but never the temporary file of a
// writer that still runs, nor a link, a folder or any other name.
TEST_F(SafeFileOpsTest, NextWriteSweepsTheLeftoversOfKilledWritersOnly)
{
    const std::string dead = GoneProcessId();
    ASSERT_FALSE(dead.empty());
    const std::string alive = std::to_string(getpid());

    const std::vector<std::string> swept = {
        ".info.plist." + dead + "-0123456789abcdef.tmp",
        ".game.exe." + dead + "-0123456789abcdef.tmp",
        ".a.b c.exe." + dead + "-fedcba9876543210.tmp",
        "." + std::string(100, 'x') + "." + dead + "-0123456789abcdef.tmp",
    };
    const std::vector<std::string> kept = {
        ".game.exe." + alive + "-0123456789abcdef.tmp",
        ".info.plist.backup.tmp",
        ".game.exe." + dead + "-0123456789ABCDEF.tmp",
        ".game.exe.0" + dead + "-0123456789abcdef.tmp",
        ".game.exe." + dead + "-0123456789abcde.tmp",
        ".." + dead + "-0123456789abcdef.tmp",
        "game.exe." + dead + "-0123456789abcdef.tmp",
        "." + std::string(101, 'x') + "." + dead + "-0123456789abcdef.tmp",
    };
    for (const std::string& name : swept)
        WriteFile(tmp.file(name), "x");
    for (const std::string& name : kept)
        WriteFile(tmp.file(name), "x");
    // Under a leftover's name, a link and a folder are not ours to remove,
    // and the link's target stays whole.
    WriteFile(tmp.file("target"), "kept");
    const std::string link = ".link.exe." + dead + "-0123456789abcdef.tmp";
    const std::string folder = ".folder.exe." + dead + "-0123456789abcdef.tmp";
    ASSERT_EQ(symlink(tmp.file("target").c_str(), tmp.file(link).c_str()), 0);
    ASSERT_EQ(mkdir(tmp.file(folder).c_str(), 0755), 0);

    fileops::TempFile temp;
    ASSERT_EQ(fileops::createTempFile(dir.get(), "info.plist", 0644, temp), 0);
    fileops::discardTempFile(temp, dir.get());

    for (const std::string& name : swept)
        EXPECT_FALSE(PathExists(tmp.file(name))) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(PathExists(tmp.file(name))) << name;
    EXPECT_EQ(ReadFile(tmp.file("target")), "kept");
    EXPECT_TRUE(PathExists(tmp.file(link)));
    EXPECT_TRUE(PathExists(tmp.file(folder)));
}

// A writer in another pid namespace, or on another host, has a process id
// that looks gone from here; the lock it holds on its temporary file tells
// that it is at work. Its file stays while the lock is held, and goes once
// the writer is gone and the lock with it; a look-alike that nobody holds
// goes at once. The held files here are the framework's own temporary files,
// named and unnamed, given a name whose process id runs nowhere.
TEST_F(SafeFileOpsTest, SweepKeepsTheLockedTemporaryOfAWriterWhosePidLooksGone)
{
    const std::string dead = GoneProcessId();
    ASSERT_FALSE(dead.empty());
    const std::string named = ".game.exe." + dead + "-0123456789abcdef.tmp";
    const std::string unnamed = ".info.plist." + dead + "-0123456789abcdef.tmp";
    const std::string abandoned = ".big.exe." + dead + "-0123456789abcdef.tmp";

    fileops::TempFile namedWriter = namedTemp("named");
    ASSERT_EQ(renameat(dir.get(), namedWriter.name.c_str(), dir.get(), named.c_str()), 0);
    fileops::TempFile unnamedWriter;
    ASSERT_EQ(fileops::createTempFile(dir.get(), "info.plist", 0644, unnamedWriter), 0);
    ASSERT_TRUE(unnamedWriter.name.empty());
    ASSERT_EQ(linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(unnamedWriter.fd.get())).c_str(), dir.get(),
                  unnamed.c_str(), AT_SYMLINK_FOLLOW),
        0);
    WriteFile(tmp.file(abandoned), "x");
    // A pipe under such a name is never opened, so it cannot hold up a sweep.
    const std::string pipe = ".pipe.exe." + dead + "-0123456789abcdef.tmp";
    ASSERT_EQ(mkfifo(tmp.file(pipe).c_str(), 0644), 0);

    const auto sweep = [&] {
        fileops::TempFile temp;
        ASSERT_EQ(fileops::createTempFile(dir.get(), "other.exe", 0644, temp), 0);
        fileops::discardTempFile(temp, dir.get());
    };
    sweep();
    EXPECT_EQ(ListFolder(tmp.path()), (std::vector<std::string> { named, unnamed, pipe }));
    EXPECT_EQ(ReadFile(tmp.file(named)), "named");

    namedWriter.fd.reset();
    unnamedWriter.fd.reset();
    sweep();
    EXPECT_EQ(ListFolder(tmp.path()), std::vector<std::string> { pipe });
}
