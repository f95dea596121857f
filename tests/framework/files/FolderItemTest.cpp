/*
 * Exercises FolderItem against a real temporary tree: normalizing paths, looking up children,
 * renaming, copying, moving, deleting, listing and launching. Each operation that writes is shown
 * never to replace an existing entry and never to reach past its own entry. The fixture builds
 * work/a.exe, work/sub/b.exe and outside.exe under a fresh TempDir and hands every test the work
 * folder. LaunchTest adds helpers that write shell launchers and poll for the files they leave.
 * Failures are expected as IOException, and many tests pin the message: names in curly quotes,
 * then the system's error text.
 */
#include "SmallDisk.h"
#include "support/TempDir.h"

#include "framework/files/FolderItem.h"
#include "framework/files/TextStreams.h"
#include "framework/runtime/Exceptions.h"
#include "framework/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Everything under a folder: each entry's relative path with its kind and,
// for files, its bytes. Two equal states mean nothing was touched.
std::map<std::string, std::string> TreeState(const std::string& root)
{
    // A sorted map, so two snapshots of the same tree compare equal whatever order the iterator
    // visits entries in.
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        // Links are tested first and recorded by their target without following it, because
        // is_directory would follow a link to a folder.
        if (entry.is_symlink())
            state[relative] = "link:" + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            state[relative] = "folder";
        else
            state[relative] = "file:" + ReadFile(entry.path().string());
    }
    return state;
}

mode_t ModeOf(const std::string& path)
{
    // Zero-initialized, so a path that lstat cannot read yields mode 0; lstat describes a link
    // itself, not its target.
    struct stat st { };
    lstat(path.c_str(), &st);
    // Keeps the permission bits along with setuid, setgid and sticky, and drops the file-type
    // bits.
    return st.st_mode & 07777;
}

class FolderItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creates work and work/sub in one call.
        fs::create_directories(tmp.file("work/sub"));
        WriteFile(tmp.file("work/a.exe"), "AAA");
        WriteFile(tmp.file("work/sub/b.exe"), "BBB");
        WriteFile(tmp.file("outside.exe"), "OUT");
        work = FolderItem::FromPath(tmp.file("work"));
    }

    TempDir tmp;
    Ref<FolderItem> work;
};

TEST_F(FolderItemTest, PathsAreAbsoluteAndNormalized)
{
    // Doubled slashes, "." and ".." and the trailing slash must all resolve to work/a.exe.
    auto item = FolderItem::FromPath(tmp.path() + "//work/./sub/../a.exe/");
    EXPECT_EQ(item->NativePath(), tmp.file("work/a.exe"));
    EXPECT_EQ(item->Name(), "a.exe");
    EXPECT_EQ(item->Parent()->NativePath(), tmp.file("work"));
    // The root has no parent, while a top-level entry's parent is the root itself.
    EXPECT_EQ(FolderItem::FromPath("/")->Parent(), nullptr);
    EXPECT_EQ(FolderItem::FromPath("/bin")->Parent()->NativePath(), "/");
}

TEST_F(FolderItemTest, ChildIsNoneUnlessThisIsAnExistingFolder)
{
    // Child of an existing folder yields an item even for a name that is absent; null comes only
    // when the parent is not an existing folder.
    EXPECT_NE(work->Child("missing.exe"), nullptr);
    EXPECT_FALSE(work->Child("missing.exe")->Exists());
    EXPECT_EQ(work->Child("a.exe")->Child("x"), nullptr);
    EXPECT_EQ(work->Child("nowhere")->Child("x"), nullptr);
    EXPECT_TRUE(work->Child("sub")->Directory());
    EXPECT_EQ(work->Child("sub")->Child("b.exe")->NativePath(), tmp.file("work/sub/b.exe"));
}

// A name handed to Child is one entry name: whatever it holds, the item it
// yields reaches no other folder, and every operation on it fails without
// changing anything.
TEST_F(FolderItemTest, ChildNamesNeverReachAnotherFolder)
{
    // None of these is a single plain entry name: a path with a slash, the dot names, the empty
    // name, an absolute path, a trailing slash, a NUL hiding a climb out, and a name longer than
    // Linux allows for one entry.
    const std::string names[] = {
        "sub/b.exe",
        "..",
        ".",
        "",
        "../outside.exe",
        "/etc/passwd",
        "sub/",
        std::string("a.exe\0/../../outside.exe", 24),
        std::string(300, 'n'),
    };
    WriteFile(tmp.file("work/n"), "N");
    // The snapshot is taken before dest exists, and dest is removed before the final compare, so
    // the two states match only if nothing else changed.
    const auto before = TreeState(tmp.path());
    fs::create_directories(tmp.file("dest"));

    for (const std::string& name : names) {
        // NUL bytes and the long name print poorly, so the trace also gives the length to identify
        // the case.
        SCOPED_TRACE(testing::Message() << "name \"" << name << "\" (" << name.size() << " bytes)");
        auto item = work->Child(name);
        // Since work is an existing folder, Child yields an item for every name; it is the item's
        // operations that must refuse.
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->Exists());
        EXPECT_FALSE(item->Directory());
        EXPECT_EQ(item->Child("b.exe"), nullptr);
        EXPECT_EQ(item->OpenAsTextFile(), nullptr);
        EXPECT_EQ(item->CreateTextFile(), nullptr);
        EXPECT_THROW(item->Count(), IOException);
        EXPECT_THROW(item->setName("renamed.exe"), IOException);
        EXPECT_THROW(item->CopyFileTo(FolderItem::FromPath(tmp.file("dest"))), IOException);
        EXPECT_THROW(item->MoveFileTo(FolderItem::FromPath(tmp.file("dest"))), IOException);
        EXPECT_THROW(item->Launch(true), IOException);
        if (name.size() != 300) // a long name is merely absent, and so deleting it does nothing
            EXPECT_THROW(item->Delete(), IOException);
        else
            EXPECT_NO_THROW(item->Delete());
        // Nor may such a name be the target of a rename or a copy.
        EXPECT_THROW(work->Child("a.exe")->setName(name), IOException);
        // The bad name must also be refused as a copy target, before anything is written.
        EXPECT_THROW(work->Child("a.exe")->CopyFileTo(item), IOException);
        // A refused rename leaves the item's name as it was.
        EXPECT_EQ(work->Child("a.exe")->Name(), "a.exe");
    }
    fs::remove(tmp.file("dest"));
    // Comparing whole trees proves that no operation above created, changed or removed anything
    // under the temporary folder.
    EXPECT_EQ(TreeState(tmp.path()), before);
}

TEST_F(FolderItemTest, RenameNeverReplacesAndNamesBothInItsMessage)
{
    WriteFile(tmp.file("work/b.exe"), "OLD B");
    auto a = work->Child("a.exe");
    try {
        // b.exe exists with other contents, so the rename must refuse rather than replace it.
        a->setName("b.exe");
        FAIL() << "a rename over an existing file succeeded";
    } catch (const IOException& e) {
        const std::string message = e.what();
        // The message names both entries in curly quotes and adds the system's text for EEXIST.
        EXPECT_NE(message.find("\u201Ca.exe\u201D"), std::string::npos) << message;
        EXPECT_NE(message.find("\u201Cb.exe\u201D"), std::string::npos) << message;
        EXPECT_NE(message.find("File exists"), std::string::npos) << message;
    }
    EXPECT_EQ(a->Name(), "a.exe");
    EXPECT_EQ(ReadFile(tmp.file("work/a.exe")), "AAA");
    EXPECT_EQ(ReadFile(tmp.file("work/b.exe")), "OLD B");

    // A name with a blank is an ordinary entry name and is taken.
    a->setName("game .exe");
    EXPECT_EQ(a->Name(), "game .exe");
    // The item follows its rename: its new path holds the contents and the old path is gone.
    EXPECT_EQ(ReadFile(tmp.file("work/game .exe")), "AAA");
    EXPECT_FALSE(PathExists(tmp.file("work/a.exe")));

    // A name the file system refuses leaves the entry as it was.
    EXPECT_THROW(a->setName(std::string(300, 'x')), IOException);
    EXPECT_EQ(a->Name(), "game .exe");
    // Renaming an entry that does not exist also throws.
    EXPECT_THROW(work->Child("gone.exe")->setName("x.exe"), IOException);

    // The message shows a refused name whole, a NUL or a stray byte included.
    try {
        // Ten bytes with a NUL and the byte 0xFF; the message must show them escaped as \0 and
        // \xFF inside the quotes.
        a->setName(std::string("nu\0ll\xFF.exe", 10));
        FAIL() << "a name holding NUL was taken";
    } catch (const IOException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\u201Cnu\\0ll\\xFF.exe\u201D"), std::string::npos) << message;
    }
    EXPECT_EQ(a->Name(), "game .exe");
}

TEST_F(FolderItemTest, CopyIntoAFolderOrOntoANameNeverReplaces)
{
    fs::create_directories(tmp.file("dest"));
    // The copy must carry the owner's execute bit; only the owner bits are checked below.
    chmod(tmp.file("work/a.exe").c_str(), 0750);
    auto dest = FolderItem::FromPath(tmp.file("dest"));
    auto a = work->Child("a.exe");

    // Copying into a folder keeps the source's name, while copying onto a child item takes that
    // item's name.
    a->CopyFileTo(dest);
    EXPECT_EQ(ReadFile(tmp.file("dest/a.exe")), "AAA");
    EXPECT_EQ(ModeOf(tmp.file("dest/a.exe")) & 0700, 0700u);

    a->CopyFileTo(dest->Child("other.exe"));
    EXPECT_EQ(ReadFile(tmp.file("dest/other.exe")), "AAA");

    // New source contents, so a copy that replaced an existing file would show as "NEWER".
    WriteFile(tmp.file("work/a.exe"), "NEWER");
    try {
        a->CopyFileTo(dest);
        FAIL() << "a copy replaced an existing file";
    } catch (const IOException& e) {
        // The whole text is fixed: source name, destination folder, then the system's reason and a
        // final period.
        EXPECT_EQ(std::string(e.what()),
            "Could not copy \u201Ca.exe\u201D into \u201C" + tmp.file("dest") + "\u201D: File exists.");
        EXPECT_EQ(e.errorNumber(), EEXIST);
    }
    EXPECT_THROW(a->CopyFileTo(dest->Child("other.exe")), IOException);
    EXPECT_EQ(ReadFile(tmp.file("dest/a.exe")), "AAA");
    EXPECT_EQ(ReadFile(tmp.file("dest/other.exe")), "AAA");
    // Only the two first copies are in dest: a refused copy leaves no temporary file beside them.
    EXPECT_EQ(ListFolder(tmp.file("dest")), (std::vector<std::string> { "a.exe", "other.exe" }));
}

// A copy that cannot be completed leaves nothing in the destination, not
// even a temporary file.
TEST_F(FolderItemTest, FailedCopyLeavesNothingBehind)
{
    fs::create_directories(tmp.file("dest"));
    auto dest = FolderItem::FromPath(tmp.file("dest"));

    // /proc/self/mem is a regular file whose first bytes cannot be read by
    // anyone, root included.
    EXPECT_THROW(FolderItem::FromPath("/proc/self/mem")->CopyFileTo(dest), IOException);
    // A missing source, a folder, a device and a destination folder that does not exist must all
    // fail.
    EXPECT_THROW(work->Child("missing.exe")->CopyFileTo(dest), IOException);
    EXPECT_THROW(work->Child("sub")->CopyFileTo(dest), IOException);
    EXPECT_THROW(FolderItem::FromPath("/dev/null")->CopyFileTo(dest), IOException);
    EXPECT_THROW(work->Child("a.exe")->CopyFileTo(FolderItem::FromPath(tmp.file("nowhere/x.exe"))), IOException);
    // Root reads files whatever their mode, so the unreadable-source case runs only for other
    // users.
    if (geteuid() != 0) {
        chmod(tmp.file("work/a.exe").c_str(), 0);
        EXPECT_THROW(work->Child("a.exe")->CopyFileTo(dest), IOException);
    }
    // An empty dest shows that none of the failures left a partial or temporary file.
    EXPECT_TRUE(ListFolder(tmp.file("dest")).empty());
}

TEST_F(FolderItemTest, MoveKeepsTheNameAndNeverReplaces)
{
    auto a = work->Child("a.exe");
    auto sub = work->Child("sub");
    // The moved item's own path changes to its new place.
    a->MoveFileTo(sub);
    EXPECT_EQ(a->NativePath(), tmp.file("work/sub/a.exe"));
    EXPECT_EQ(ReadFile(tmp.file("work/sub/a.exe")), "AAA");
    EXPECT_FALSE(PathExists(tmp.file("work/a.exe")));

    WriteFile(tmp.file("work/b.exe"), "OTHER B");
    auto b = work->Child("b.exe");
    // sub already holds b.exe, so the move is refused and both files, and the item's path, stay as
    // they were.
    EXPECT_THROW(b->MoveFileTo(sub), IOException);
    EXPECT_EQ(ReadFile(tmp.file("work/b.exe")), "OTHER B");
    EXPECT_EQ(ReadFile(tmp.file("work/sub/b.exe")), "BBB");
    EXPECT_EQ(b->NativePath(), tmp.file("work/b.exe"));

    // A destination folder that does not exist, and a source that does not exist, both throw.
    EXPECT_THROW(b->MoveFileTo(work->Child("missing")), IOException);
    EXPECT_THROW(work->Child("gone.exe")->MoveFileTo(sub), IOException);
    EXPECT_EQ(ReadFile(tmp.file("work/b.exe")), "OTHER B");
}

// Across file systems a move is a copy, and the source goes only once the
// copy is complete; a copy that does not fit leaves everything as it was.
TEST_F(FolderItemTest, MoveAndCopyAcrossFileSystemsOntoAFullDisk)
{
    fs::create_directories(tmp.file("small"));
    // Mounts a 64 KiB file system on small; where that cannot be done here, the test is skipped.
    SmallDisk disk(tmp.file("small"), 64 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why();
    auto small = FolderItem::FromPath(tmp.file("small"));

    // A small file moved across file systems arrives whole, and its source is gone.
    work->Child("a.exe")->MoveFileTo(small);
    EXPECT_EQ(ReadFile(tmp.file("small/a.exe")), "AAA");
    EXPECT_FALSE(PathExists(tmp.file("work/a.exe")));

    // 256 KiB cannot fit on a 64 KiB disk, so both the copy and the move must fail.
    WriteFile(tmp.file("work/big.exe"), std::string(256 * 1024, 'x'));
    EXPECT_THROW(work->Child("big.exe")->CopyFileTo(small), IOException);
    try {
        work->Child("big.exe")->MoveFileTo(small);
        FAIL() << "a move onto a full disk succeeded";
    } catch (const IOException& e) {
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
    // After the failed move the source is still there in full, and small holds nothing new.
    EXPECT_EQ(ReadFile(tmp.file("work/big.exe")).size(), 256u * 1024);
    EXPECT_EQ(ListFolder(tmp.file("small")), std::vector<std::string> { "a.exe" });

    // Only regular files are carried over as copies.
    EXPECT_THROW(work->Child("sub")->MoveFileTo(small), IOException);
    // The folder refused as a move source stays where it was.
    EXPECT_TRUE(fs::is_directory(tmp.file("work/sub")));
}

TEST_F(FolderItemTest, DeleteRemovesOneEntryAndNeverWhatItHolds)
{
    // A symbolic link goes, its target stays.
    fs::create_symlink(tmp.file("outside.exe"), tmp.file("work/link.exe"));
    // Deleting a link removes the link alone and leaves the file it points to.
    work->Child("link.exe")->Delete();
    EXPECT_FALSE(PathExists(tmp.file("work/link.exe")));
    EXPECT_EQ(ReadFile(tmp.file("outside.exe")), "OUT");

    // A folder with contents stays whole.
    auto sub = work->Child("sub");
    try {
        // A folder with contents is refused, and the message names its path.
        sub->Delete();
        FAIL() << "a folder with contents was deleted";
    } catch (const IOException& e) {
        EXPECT_NE(std::string(e.what()).find(tmp.file("work/sub")), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFile(tmp.file("work/sub/b.exe")), "BBB");

    // An empty folder, a file, and an entry that is not there.
    fs::create_directories(tmp.file("work/empty.exe"));
    // An empty folder can be deleted, whatever suffix its name carries.
    work->Child("empty.exe")->Delete();
    EXPECT_FALSE(PathExists(tmp.file("work/empty.exe")));
    work->Child("a.exe")->Delete();
    EXPECT_FALSE(PathExists(tmp.file("work/a.exe")));
    // Deleting an absent entry does nothing, even when its parent folder is missing too.
    EXPECT_NO_THROW(work->Child("a.exe")->Delete());
    EXPECT_NO_THROW(FolderItem::FromPath(tmp.file("nowhere/x.exe"))->Delete());
}

TEST_F(FolderItemTest, CountAndItemFollowTheFileSystemsOrder)
{
    const std::string big = tmp.file("big");
    fs::create_directories(big);
    // 3000 files and one folder; the expected order is read straight from readdir, unsorted, so
    // Item must keep the file system's order.
    for (int i = 0; i < 3000; ++i)
        WriteFile(big + "/file" + std::to_string(i) + ".exe", "");
    fs::create_directories(big + "/folder.exe");

    std::vector<std::string> expected;
    DIR* dir = opendir(big.c_str());
    ASSERT_NE(dir, nullptr);
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // Leaves out the dot entries, which Count does not count either.
        if (name != "." && name != "..")
            expected.push_back(name);
    }
    closedir(dir);

    auto folder = FolderItem::FromPath(big);
    ASSERT_EQ(folder->Count(), static_cast<int32_t>(expected.size()));
    // The snapshot stands until the next Count, whatever happens on disk.
    WriteFile(big + "/late.exe", "");
    for (size_t i = 0; i < expected.size(); ++i) {
        // Item numbers from 1 and reads the snapshot that Count took.
        auto item = folder->Item(static_cast<int32_t>(i + 1));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Name(), expected[i]);
    }
    // One past the snapshot is null, even though late.exe now exists on disk.
    EXPECT_EQ(folder->Item(static_cast<int32_t>(expected.size()) + 1), nullptr);
    // A new Count takes a fresh snapshot that includes late.exe.
    EXPECT_EQ(folder->Count(), static_cast<int32_t>(expected.size()) + 1);
    // Zero and negative indexes are null as well.
    EXPECT_EQ(folder->Item(0), nullptr);
    EXPECT_EQ(folder->Item(folder->Count() + 1), nullptr);
    EXPECT_EQ(folder->Item(-1), nullptr);

    // Item before any Count takes its own snapshot.
    EXPECT_NE(FolderItem::FromPath(big)->Item(1), nullptr);
    // The single file in work/sub is its first item.
    EXPECT_EQ(FolderItem::FromPath(tmp.file("work/sub"))->Item(1)->Name(), "b.exe");
}

TEST_F(FolderItemTest, CountOfAFolderThatCannotBeReadNamesIt)
{
    // A missing path and a regular file both make Count throw, with the path in curly quotes.
    for (const std::string& path : { tmp.file("work/missing"), tmp.file("work/a.exe") }) {
        try {
            FolderItem::FromPath(path)->Count();
            FAIL() << "Count of " << path << " succeeded";
        } catch (const IOException& e) {
            EXPECT_NE(std::string(e.what()).find("\u201C" + path + "\u201D"), std::string::npos) << e.what();
        }
    }
}

class LaunchTest : public FolderItemTest {
protected:
    // A launcher script that writes the folder it runs in to `marker`.
    void writeLauncher(const std::string& path, const std::string& marker)
    {
        // pwd goes to a temporary name that mv then renames, so the marker appears only once
        // complete and a waiting test never reads half of it.
        WriteFile(path, "#!/bin/sh\npwd > '" + marker + ".tmp' && mv '" + marker + ".tmp' '" + marker + "'\n");
        // Must be executable, or a bundle would find no launcher in it.
        chmod(path.c_str(), 0755);
    }

    // Waits for a file that a started program writes; gives up after a while
    // rather than hang the test.
    static bool waitForFile(const std::string& path)
    {
        // 200 tries of 50 ms each: about ten seconds before giving up.
        for (int i = 0; i < 200; ++i) {
            if (PathExists(path))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

TEST_F(LaunchTest, BundleStartsTheExecutableItsPropertyListNames)
{
    const std::string macos = tmp.file("Wrapper.app/Contents/MacOS");
    fs::create_directories(macos);
    // The executable's name uses an entity and is set apart from its key by a line break and a
    // tab, so the reader must unescape it and allow blanks; it must then pick "run & go" over
    // "other".
    WriteFile(tmp.file("Wrapper.app/Contents/Info.plist"),
        "<?xml version=\"1.0\"?>\n<plist><dict>\n<key>CFBundleName</key><string>Wrapper</string>\n"
        "<key>CFBundleExecutable</key>\n\t<string>run &amp; go</string>\n</dict></plist>\n");
    writeLauncher(macos + "/run & go", tmp.file("named"));
    writeLauncher(macos + "/other", tmp.file("other"));

    FolderItem::FromPath(tmp.file("Wrapper.app"))->Launch(true);
    ASSERT_TRUE(waitForFile(tmp.file("named")));
    // The launcher runs with its MacOS folder as working directory; canonical because pwd reports
    // the path with links resolved.
    EXPECT_EQ(ReadFile(tmp.file("named")), fs::canonical(macos).string() + "\n");
    EXPECT_FALSE(PathExists(tmp.file("other")));
}

TEST_F(LaunchTest, BundleWithoutAListStartsItsOnlyExecutable)
{
    // An upper-case ".APP" suffix still marks a bundle.
    const std::string macos = tmp.file("Plain.APP/Contents/MacOS");
    fs::create_directories(macos);
    writeLauncher(macos + "/launcher", tmp.file("only"));
    // readme.txt is not executable, which leaves launcher as the only candidate.
    WriteFile(macos + "/readme.txt", "not executable");

    FolderItem::FromPath(tmp.file("Plain.APP"))->Launch(false);
    EXPECT_TRUE(waitForFile(tmp.file("only")));
}

TEST_F(LaunchTest, NothingToStartRaises)
{
    const std::string macos = tmp.file("Empty.app/Contents/MacOS");
    fs::create_directories(macos);
    // An empty MacOS folder has nothing to start.
    EXPECT_THROW(FolderItem::FromPath(tmp.file("Empty.app"))->Launch(true), IOException);

    // Two executables and no list: there is no telling which to start.
    writeLauncher(macos + "/one", tmp.file("one"));
    writeLauncher(macos + "/two", tmp.file("two"));
    EXPECT_THROW(FolderItem::FromPath(tmp.file("Empty.app"))->Launch(true), IOException);
    // A bundle that does not exist also throws.
    EXPECT_THROW(FolderItem::FromPath(tmp.file("Missing.app"))->Launch(true), IOException);
}

// A launcher that cannot start is named in the failure, with the reason the
// user has to mend: not the bundle, which is fine.
TEST_F(LaunchTest, LauncherThatCannotStartIsNamedWithTheReason)
{
    // Left without chmod, so as an interpreter it counts as not executable.
    const std::string loneMode = tmp.file("not-a-program");
    WriteFile(loneMode, "plain text\n");
    // Executable, but neither a program nor a script.
    const std::string runnableText = tmp.file("runnable-text");
    WriteFile(runnableText, "plain text\n");
    chmod(runnableText.c_str(), 0755);
    std::string elfWithoutLoader;
    {
        // A real program whose loader path points nowhere: the kernel then
        // answers exactly as for a script without its interpreter.
        std::string program = ReadFile("/bin/true");
        // Changes the last character of the loader path inside a copy of /bin/true so that path
        // names nothing; where the path is not found, the copy stays empty and the case is
        // skipped.
        const std::string loader = "/lib64/ld-linux-x86-64.so.2";
        if (const size_t at = program.find(loader); at != std::string::npos) {
            program[at + loader.size() - 1] = '9';
            elfWithoutLoader = program;
        }
    }
    const struct {
        const char* title;
        std::optional<std::string> content;
        mode_t mode;
        std::string reason;
    } cases[] = {
        { "interpreter missing", "#!/nonexistent/sh\necho hi\n", 0755,
            "its interpreter \u201C/nonexistent/sh\u201D is missing" },
        { "interpreter missing, with a blank and an argument", "#! /nonexistent/bash -e\n", 0755,
            "its interpreter \u201C/nonexistent/bash\u201D is missing" },
        { "interpreter not executable", "#!" + loneMode + "\n", 0755,
            "its interpreter \u201C" + loneMode + "\u201D is not executable" },
        { "interpreter not a program", "#!" + runnableText + "\n", 0755,
            "its interpreter \u201C" + runnableText + "\u201D is not a program" },
        { "launcher not executable", "#!/bin/sh\n", 0644, "it is not executable" },
        { "launcher missing", std::nullopt, 0, "it does not exist" },
        { "neither a program nor a script", "MZ\x90\0 not for this system", 0755,
            "it is neither a program nor a script that starts with \u201C#!\u201D" },
        { "program loader missing", elfWithoutLoader, 0755, "the program loader it needs is missing" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A case whose content is empty is the spoiled program that could not be made here.
        if (c.content && c.content->empty())
            continue; // No program to spoil on this system.
        const std::string bundle = tmp.file(std::string(c.title) + ".app");
        fs::create_directories(bundle + "/Contents/MacOS");
        // The property list is named "info.plist" in lower case here, and it must still be read.
        WriteFile(bundle + "/Contents/info.plist",
            "<plist><dict><key>CFBundleExecutable</key><string>launcher</string></dict></plist>");
        const std::string launcher = bundle + "/Contents/MacOS/launcher";
        // Without content no launcher is written, which is the missing-launcher case.
        if (c.content) {
            WriteFile(launcher, *c.content);
            chmod(launcher.c_str(), c.mode);
        }
        try {
            FolderItem::FromPath(bundle)->Launch(true);
            ADD_FAILURE() << "the launcher was started";
        } catch (const IOException& failure) {
            // The whole message is fixed: the launcher's path in quotes, "cannot start:", the
            // reason, and a final period.
            EXPECT_EQ(std::string(failure.what()), "\u201C" + launcher + "\u201D cannot start: " + c.reason + ".");
        }
    }
}

// Anything but a bundle goes to the desktop's opener, found in $PATH; a
// stand-in opener records what it was given.
TEST_F(LaunchTest, OtherItemsGoToTheDesktopsOpener)
{
    // PATH is saved so it can be put back, since setenv changes it for the whole process.
    const std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
    fs::create_directories(tmp.file("bin"));
    setenv("PATH", tmp.file("bin").c_str(), 1);
    // With no opener on PATH, launching a plain file throws.
    EXPECT_THROW(work->Child("a.exe")->Launch(true), IOException);

    WriteFile(tmp.file("bin/xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > '" + tmp.file("opened") + "'\n");
    chmod(tmp.file("bin/xdg-open").c_str(), 0755);
    work->Child("a.exe")->Launch(true);
    // PATH is put back before waiting, so a failed wait does not leave later tests with the test's
    // bin as their PATH.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(waitForFile(tmp.file("opened")));
    // The file may be seen before its text is; wait for that as well.
    for (int i = 0; i < 100 && ReadFile(tmp.file("opened")).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The opener was handed the item's absolute path.
    EXPECT_EQ(ReadFile(tmp.file("opened")), tmp.file("work/a.exe"));
}

TEST(ApplicationBundleResources, IsResourcesBesideTheExecutablesFolder)
{
    TempDir tmp;
    fs::create_directories(tmp.file("B.app/Contents/MacOS"));
    // Resources is found beside the executable's folder: B.app/Contents/MacOS gives
    // B.app/Contents/Resources.
    RuntimeSetExecutablePath(tmp.file("B.app/Contents/MacOS/Bindloz"));
    auto resources = GetApplicationBundleResources();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->NativePath(), tmp.file("B.app/Contents/Resources"));

    // An executable at the root is not inside a bundle's MacOS folder, so there is no Resources
    // folder to return.
    RuntimeSetExecutablePath("/Bindloz");
    EXPECT_EQ(GetApplicationBundleResources(), nullptr);
    RuntimeSetExecutablePath("");
}

} // namespace
