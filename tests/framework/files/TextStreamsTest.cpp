/*
 * Tests for the text streams that FolderItem opens: CreateTextFile gives a writer and
 * OpenAsTextFile a reader. The tests show that writes collect until Close and only then replace
 * the file, so an abandoned or failed rewrite leaves the old bytes, the old mode and no extra file
 * behind. Links are followed to the file they name, which is then rewritten. Paths that cannot be
 * rewritten get no stream. A small tmpfs from SmallDisk runs out of space on purpose to test a
 * full disk.
 */
#include "SmallDisk.h"
#include "support/TempDir.h"

#include "framework/files/FolderItem.h"
#include "framework/files/TextStreams.h"
#include "framework/runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a link is described itself and not the file it names; st starts zeroed, so a
// failed call leaves every field 0.
struct StatOf {
    explicit StatOf(const std::string& path) { lstat(path.c_str(), &st); }
    struct stat st { };
};

// Builds 3 * 65536 + 17 = 196625 bytes cycling through every byte value, e.g. i = 37 gives 259 %
// 256 = 3. The length is not a multiple of 65536.
std::string Binary()
{
    std::string bytes;
    for (int i = 0; i < 3 * 65536 + 17; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    return bytes;
}

class TextStreamsTest : public ::testing::Test {
protected:
    // Returns "" on success and a reason otherwise, so ASSERT_EQ prints why a write could not
    // start.
    std::string write(const std::string& path, const std::string& bytes)
    {
        auto out = FolderItem::FromPath(path)->CreateTextFile();
        if (!out)
            return "no stream";
        out->Write(bytes);
        out->Close();
        return "";
    }

    TempDir tmp;
};

// What is written comes back byte for byte, through the file and through
// the input stream: nothing is converted, added or dropped.
TEST_F(TextStreamsTest, RoundTripIsByteExact)
{
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        { "empty", "" },
        { "byte order mark", "\xEF\xBB\xBF<plist>\n</plist>\n" },
        { "CRLF", "<string>/exes/a.exe</string>\r\n<key>x</key>\r\n" },
        { "no final line end", "<string>/exes/a.exe</string>" },
        { "invalid UTF-8 and NUL", std::string("\xFF\xFE\xC3(\x80 \0 end\xE2\x82", 13) },
        { "lone CR and UTF-16 text",
            std::string("\xFF\xFE"
                        "a\0\r\0b\0",
                8)
                + "\r" },
        { "large binary", Binary() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool existing : { true, false }) {
            // An existing file whose old text is longer than some new content shows any stale tail
            // that was not cut off. A removed file checks creation.
            const std::string path = tmp.file(existing ? "info.plist" : "new.plist");
            if (existing)
                WriteFile(path, "old content that is longer than some of the new ones\n");
            else
                fs::remove(path);
            ASSERT_EQ(write(path, c.bytes), "");
            EXPECT_EQ(ReadFile(path), c.bytes);
            auto in = FolderItem::FromPath(path)->OpenAsTextFile();
            ASSERT_NE(in, nullptr);
            EXPECT_EQ(in->ReadAll(), c.bytes);
            // A second ReadAll at the end of the file yields nothing, not the content again.
            EXPECT_EQ(in->ReadAll(), "");
            in->Close();
        }
    }
    // Only the two target names remain, so no rewrite left a temporary file in the folder.
    EXPECT_EQ(ListFolder(tmp.path()), (std::vector<std::string> { "info.plist", "new.plist" }));
}

TEST_F(TextStreamsTest, WritesAddUpWithNothingBetween)
{
    const std::string path = tmp.file("info.plist");
    auto out = FolderItem::FromPath(path)->CreateTextFile();
    ASSERT_NE(out, nullptr);
    out->Write("one");
    out->Write("");
    out->Write("\ntwo");
    // Nothing is visible before Close.
    EXPECT_FALSE(PathExists(path));
    out->Close();
    // A second Close must be harmless.
    out->Close();
    EXPECT_EQ(ReadFile(path), "one\ntwo");
    // Writing after Close raises while IOExceptions are on; with them off the write is dropped and
    // the file is unchanged.
    EXPECT_THROW(out->Write("more"), IOException);
    out->setUseIOExceptions(false);
    EXPECT_NO_THROW(out->Write("more"));
    EXPECT_EQ(ReadFile(path), "one\ntwo");
}

TEST_F(TextStreamsTest, AbandonedWriteKeepsTheOldContent)
{
    const std::string path = tmp.file("info.plist");
    WriteFile(path, "old");
    {
        // The stream is destroyed without Close, which must discard the new content.
        auto out = FolderItem::FromPath(path)->CreateTextFile();
        ASSERT_NE(out, nullptr);
        out->Write("new content never committed");
    }
    EXPECT_EQ(ReadFile(path), "old");
    // Nothing but the original file is left, so the discarded content left no temporary file.
    EXPECT_EQ(ListFolder(tmp.path()), std::vector<std::string> { "info.plist" });
}

// The kernel lets root write any file, so "writable" is judged by the mode
// bits as well: a file without any write bit is read-only for everyone.
TEST_F(TextStreamsTest, NoStreamForWhatCannotBeRewritten)
{
    const std::string path = tmp.file("info.plist");
    WriteFile(path, "read only");
    chmod(path.c_str(), 0444);
    const auto before = StatOf(path).st;
    EXPECT_EQ(FolderItem::FromPath(path)->CreateTextFile(), nullptr);
    EXPECT_EQ(ReadFile(path), "read only");
    // An unchanged mode and inode show the file was neither chmod-ed nor replaced while a stream
    // was refused.
    EXPECT_EQ(StatOf(path).st.st_mode, before.st_mode);
    EXPECT_EQ(StatOf(path).st.st_ino, before.st_ino);

    fs::create_directories(tmp.file("folder.plist"));
    EXPECT_EQ(FolderItem::FromPath(tmp.file("folder.plist"))->CreateTextFile(), nullptr);
    EXPECT_EQ(FolderItem::FromPath(tmp.file("missing/info.plist"))->CreateTextFile(), nullptr);
    // Neither a directory, a path under a missing folder nor a device counts as a rewritable file.
    EXPECT_EQ(FolderItem::FromPath("/dev/null")->CreateTextFile(), nullptr);
    // A link to a read-only file is no way around it.
    fs::create_symlink(path, tmp.file("link.plist"));
    EXPECT_EQ(FolderItem::FromPath(tmp.file("link.plist"))->CreateTextFile(), nullptr);
    EXPECT_EQ(ReadFile(path), "read only");
    EXPECT_EQ(ListFolder(tmp.path()), (std::vector<std::string> { "folder.plist", "info.plist", "link.plist" }));

    EXPECT_EQ(FolderItem::FromPath(tmp.file("missing.plist"))->OpenAsTextFile(), nullptr);
    EXPECT_EQ(FolderItem::FromPath(tmp.file("folder.plist"))->OpenAsTextFile(), nullptr);
}

TEST_F(TextStreamsTest, ModeAndOwnerAreKept)
{
    const std::string path = tmp.file("info.plist");
    WriteFile(path, "old");
    chmod(path.c_str(), 0640);
    const bool canGiveAway = geteuid() == 0 && chown(path.c_str(), 4321, 4322) == 0;
    ASSERT_EQ(write(path, "new"), "");
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(StatOf(path).st.st_mode & 07777, 0640u);
    if (canGiveAway) {
        EXPECT_EQ(StatOf(path).st.st_uid, 4321u);
        EXPECT_EQ(StatOf(path).st.st_gid, 4322u);
    }
}

TEST_F(TextStreamsTest, ALinkStaysALinkAndItsTargetIsRewritten)
{
    fs::create_directories(tmp.file("real"));
    fs::create_directories(tmp.file("Contents"));
    WriteFile(tmp.file("real/info.plist"), "old");
    // A relative link through another link, resolved from the link's folder.
    fs::create_symlink("../real/info.plist", tmp.file("Contents/hop.plist"));
    fs::create_symlink("hop.plist", tmp.file("Contents/info.plist"));

    ASSERT_EQ(write(tmp.file("Contents/info.plist"), "new"), "");
    EXPECT_TRUE(fs::is_symlink(tmp.file("Contents/info.plist")));
    EXPECT_TRUE(fs::is_symlink(tmp.file("Contents/hop.plist")));
    EXPECT_EQ(fs::read_symlink(tmp.file("Contents/info.plist")), "hop.plist");
    EXPECT_EQ(ReadFile(tmp.file("real/info.plist")), "new");
    // The real file was rewritten in place of its old content, with no temporary file beside it.
    EXPECT_EQ(ListFolder(tmp.file("real")), std::vector<std::string> { "info.plist" });

    // A dangling link gets its target created.
    fs::create_symlink("../real/fresh.plist", tmp.file("Contents/fresh.plist"));
    ASSERT_EQ(write(tmp.file("Contents/fresh.plist"), "fresh"), "");
    EXPECT_EQ(ReadFile(tmp.file("real/fresh.plist")), "fresh");
    EXPECT_TRUE(fs::is_symlink(tmp.file("Contents/fresh.plist")));

    // A loop of links names no file.
    fs::create_symlink("loop2", tmp.file("Contents/loop1"));
    fs::create_symlink("loop1", tmp.file("Contents/loop2"));
    EXPECT_EQ(FolderItem::FromPath(tmp.file("Contents/loop1"))->CreateTextFile(), nullptr);
}

// A full disk fails the write or the close with IOException and leaves the
// old content whole, with no temporary file left over.
TEST_F(TextStreamsTest, FullDiskKeepsTheOldContent)
{
    fs::create_directories(tmp.file("small"));
    // A 64 KiB tmpfs. Where namespaces are not allowed the test skips with the reason.
    SmallDisk disk(tmp.file("small"), 64 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    const std::string path = tmp.file("small/info.plist");
    const std::string old = "<plist>" + std::string(8 * 1024, 'o') + "</plist>\n";
    WriteFile(path, old);

    // Even 60 KiB does not fit. The old file's 8208 bytes stay beside the new content until it
    // would be committed, and 60 KiB plus that is more than 64 KiB. The larger sizes fail sooner,
    // in Write or in Close.
    for (size_t size : { size_t(60 * 1024), size_t(200 * 1024), size_t(4 * 1024 * 1024) }) {
        SCOPED_TRACE(size);
        auto out = FolderItem::FromPath(path)->CreateTextFile();
        ASSERT_NE(out, nullptr);
        try {
            out->Write(std::string(size, 'n'));
            out->Close();
            FAIL() << "a write that does not fit succeeded";
        } catch (const IOException& e) {
            EXPECT_EQ(e.errorNumber(), ENOSPC);
            // The message must name the file, in the quotation marks the test searches for.
            EXPECT_NE(std::string(e.what()).find("\u201Cinfo.plist\u201D"), std::string::npos) << e.what();
        }
        // The content was never committed, so a Close says so again; after
        // that the stream is closed and has nothing more to say.
        EXPECT_THROW(out->Close(), IOException);
        EXPECT_NO_THROW(out->Close());
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_EQ(ListFolder(tmp.file("small")), std::vector<std::string> { "info.plist" });
    }

    // Without IOExceptions the failure is silent, but the old content stays.
    auto quiet = FolderItem::FromPath(path)->CreateTextFile();
    ASSERT_NE(quiet, nullptr);
    quiet->setUseIOExceptions(false);
    quiet->Write(std::string(200 * 1024, 'q'));
    quiet->Close();
    EXPECT_EQ(ReadFile(path), old);

    // And once there is room, the rewrite works.
    ASSERT_EQ(write(path, "fits"), "");
    EXPECT_EQ(ReadFile(path), "fits");
}

TEST_F(TextStreamsTest, ReadingAClosedStreamRaises)
{
    WriteFile(tmp.file("a.txt"), "abc");
    auto in = FolderItem::FromPath(tmp.file("a.txt"))->OpenAsTextFile();
    ASSERT_NE(in, nullptr);
    // Streams start with IOExceptions on.
    EXPECT_TRUE(in->UseIOExceptions());
    in->Close();
    EXPECT_THROW(in->ReadAll(), IOException);
    in->setUseIOExceptions(false);
    // With IOExceptions off, reading a closed stream quietly gives an empty string.
    EXPECT_EQ(in->ReadAll(), "");
}

} // namespace
