/*
 * Tests the main window's Delete button against the executables folder. Pressing it with the
 * "Select executable" row chosen shows a message and changes nothing. Pressing it with an entry
 * chosen removes that entry from the folder, refills the list and selects the sentinel row again.
 * An empty folder named like an executable is removed, one with contents stays with a message
 * naming it, and a symbolic link goes while its target stays.
 */
#include "program/ProgramFixture.h"

#include "framework/ui/BevelButton.h"
#include "windows/Window1.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class DeleteTest : public ProgramTest {
protected:
    // Every test reaches Delete through this click on BevelButton3.
    void pressDelete() { click(mainWindow()->BevelButton3()); }
};

TEST_F(DeleteTest, SentinelRowOnlyAsksForAnExecutable)
{
    addExecutable("a.exe");
    startProgram();

    pressDelete();

    EXPECT_EQ(messages(), Names { "Select executable!" });
    EXPECT_EQ(folderNames(exesPath()), Names { "a.exe" });
    EXPECT_EQ(rows(), (Names { "Select executable", "a.exe" }));
    EXPECT_EQ(selectedRow(), "Select executable");
}

TEST_F(DeleteTest, RemovesTheSelectedOneAtOnceAndRefills)
{
    addExecutable("a.exe");
    addExecutable("b.exe");
    addExecutable("c.exe");
    // A file without ".exe" must survive the delete; the row check counts three rows and the
    // absence of "b.exe", not which rows remain.
    addExecutable("notes.txt");
    startProgram();
    select("b.exe");

    pressDelete();

    EXPECT_EQ(messages(), Names {});
    EXPECT_EQ(folderNames(exesPath()), (Names { "a.exe", "c.exe", "notes.txt" }));
    const Names listed = rows();
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "b.exe"), 0);
    EXPECT_EQ(selectedRow(), "Select executable");
}

TEST_F(DeleteTest, TheOnlyOneLeavesTheSentinelAloneAndASecondPressAsksAgain)
{
    addExecutable("only.exe");
    startProgram();
    select("only.exe");

    pressDelete();
    EXPECT_EQ(folderNames(exesPath()), Names {});
    EXPECT_EQ(rows(), Names { "Select executable" });
    EXPECT_EQ(messages(), Names {});

    // Only the sentinel row is left, so this press must ask again, as on a fresh start.
    pressDelete();
    EXPECT_EQ(messages(), Names { "Select executable!" });
}

TEST_F(DeleteTest, EmptyFolderNamedLikeAnExecutableIsRemoved)
{
    addFolder("Bindloz.app/Contents/Resources/Wrapper.app/Contents/Resources/drive_c/exes/x.exe");
    startProgram();
    select("x.exe");

    pressDelete();

    EXPECT_EQ(messages(), Names {});
    EXPECT_EQ(folderNames(exesPath()), Names {});
    EXPECT_EQ(rows(), Names { "Select executable" });
}

TEST_F(DeleteTest, FolderWithContentsStaysWithAClearMessage)
{
    // A path below "x.exe" makes it a folder holding a file, so the delete must refuse rather than
    // remove the contents.
    const std::string inside = addExecutable("x.exe/data.bin", "keep me");
    startProgram();
    select("x.exe");

    pressDelete();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("x.exe"), std::string::npos) << messages()[0];
    EXPECT_EQ(ReadFile(inside), "keep me");
    EXPECT_EQ(rows(), (Names { "Select executable", "x.exe" }));
}

TEST_F(DeleteTest, SymbolicLinkGoesAndItsTargetStays)
{
    const std::string target = addFile("elsewhere/real.exe", "the real one");
    // The link lies in the executables folder and points outside it, so removing the entry must
    // not follow it.
    std::filesystem::create_symlink(target, exesPath() + "/link.exe");
    startProgram();
    select("link.exe");

    pressDelete();

    EXPECT_EQ(messages(), Names {});
    EXPECT_EQ(folderNames(exesPath()), Names {});
    EXPECT_EQ(ReadFile(target), "the real one");
}

} // namespace
