#include "program/ProgramFixture.h"

#include "framework/files/FileCopy.h"
#include "framework/ui/Application.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TextField.h"
#include "framework/ui/Window.h"
#include "support/ProgressWindowWatch.h"
#include "windows/Window1.h"
#include "windows/wname.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

const std::string NameRefused = "Please set a new name for the executable.";
const std::string CopyGone = "Error when applying new name";

class ImportTest : public ProgramTest {
protected:
    // A file outside the wrapper, as the Finder would offer it.
    std::string outsideFile(const std::string& name, const std::string& content = "MZ dropped")
    {
        return addFile("Downloads/" + name, content);
    }

    void typeName(const std::string& text) { namingWindow()->dataname()->setText(text); }
    void pressDoIt() { click(namingWindow()->PushButton1()); }
    void pressCancel() { click(namingWindow()->PushButton2()); }

    // Drops `name`, types `text` and presses "Do it".
    void importAs(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(drop({ outsideFile(name) }));
        ASSERT_TRUE(namingWindow());
        typeName(text);
        pressDoIt();
    }

    Names driveNames() const { return folderNames(drivePath()); }

    // A file large enough that, with the copy held to 4 MiB/s, its import
    // lasts several seconds and shows its progress window.
    std::string largeFile(const std::string& name)
    {
        SetFileCopySpeedLimitForTests(4 << 20);
        return outsideFile(name, std::string(16 << 20, 'x'));
    }

    void TearDown() override
    {
        SetFileCopySpeedLimitForTests(0);
        ProgramTest::TearDown();
    }
};

TEST_F(ImportTest, DragWithoutAFileDoesNothing)
{
    startProgram();
    const Ref<DragItem> noFile = std::make_shared<DragItem>(std::vector<std::string> {});

    mainWindow()->BevelButton1_DropObject(*mainWindow()->BevelButton1(), *noFile, 0);

    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(mainWindow()->filecopy, "");
    EXPECT_EQ(messages(), Names {});
}

TEST_F(ImportTest, OnlyTheFirstFileOfADragIsCopied)
{
    startProgram();

    ASSERT_TRUE(drop({ outsideFile("first.exe"), outsideFile("second.exe") }));

    EXPECT_EQ(driveNames(), (Names { "exes", "first.exe" }));
    EXPECT_EQ(mainWindow()->filecopy, "first.exe");
    ASSERT_TRUE(namingWindow());
    EXPECT_EQ(namingWindow()->dataname()->Text(), "");
}

TEST_F(ImportTest, OtherFileTypesNeverReachTheDropTarget)
{
    startProgram();

    EXPECT_FALSE(drop({ outsideFile("notes.txt") }));

    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
}

TEST_F(ImportTest, EmptyNameAndASingleBlankAreRefused)
{
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("game.exe") }));
    const Ref<class wname> window = namingWindow();

    for (const std::string text : { "", " " }) {
        clearMessages();
        typeName(text);
        pressDoIt();
        EXPECT_EQ(messages(), Names { NameRefused }) << '"' << text << '"';
        EXPECT_EQ(namingWindow(), window);
        EXPECT_EQ(namingWindow()->dataname()->Text(), text);
        EXPECT_EQ(mainWindow()->exename, "");
        EXPECT_EQ(driveNames(), (Names { "exes", "game.exe" }));
    }
}

TEST_F(ImportTest, AnyOtherTextIsTheNameExactlyAsTyped)
{
    struct Case {
        std::string typed;
        std::string listed;
    };
    const std::vector<Case> cases = {
        { "  ", "  .exe" },
        { " lead", " lead.exe" },
        { "x.exe", "x.exe.exe" },
        { "Game 2", "Game 2.exe" },
    };
    startProgram();

    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.typed + '"');
        importAs("setup.exe", c.typed);
        removeTree(root() + "/Downloads");

        EXPECT_EQ(messages(), Names {});
        EXPECT_FALSE(namingWindow());
        EXPECT_TRUE(PathExists(exesPath() + "/" + c.listed));
        EXPECT_EQ(ReadFile(exesPath() + "/" + c.listed), "MZ dropped");
        const Names listed = rows();
        EXPECT_NE(std::find(listed.begin(), listed.end(), c.listed), listed.end());
        EXPECT_EQ(selectedRow(), "Select executable");
        EXPECT_EQ(driveNames(), Names { "exes" });
        EXPECT_EQ(mainWindow()->exename, "");
        EXPECT_EQ(mainWindow()->filecopy, "");
        EXPECT_EQ(mainWindow()->newname, "");
    }
}

TEST_F(ImportTest, NameWithASlashReachesNoOtherFolder)
{
    startProgram();

    importAs("game.exe", "../exes/evil");

    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(driveNames(), (Names { "exes", "game.exe" }));
    EXPECT_EQ(folderNames(exesPath()), Names {});
    EXPECT_FALSE(PathExists(wrapperPath() + "/Contents/Resources/evil.exe"));
}

TEST_F(ImportTest, NameOfAnExistingExecutableReplacesNothing)
{
    addExecutable("game.exe", "the one already there");
    startProgram();

    importAs("setup.exe", "game");

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("game.exe"), std::string::npos) << messages()[0];
    EXPECT_EQ(ReadFile(exesPath() + "/game.exe"), "the one already there");
    // The renamed copy stays in the drive folder, whole.
    EXPECT_EQ(ReadFile(drivePath() + "/game.exe"), "MZ dropped");
}

TEST_F(ImportTest, CopyGoneBeforeDoItSaysSoAndStillEndsTheImport)
{
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("game.exe") }));
    removeTree(drivePath() + "/game.exe");
    addExecutable("meanwhile.exe");
    typeName("mine");

    pressDoIt();

    EXPECT_EQ(messages(), Names { CopyGone });
    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(mainWindow()->exename, "");
    EXPECT_EQ(mainWindow()->filecopy, "");
    EXPECT_EQ(mainWindow()->newname, "");
    EXPECT_EQ(rows(), (Names { "Select executable", "meanwhile.exe" }));
    EXPECT_EQ(folderNames(exesPath()), Names { "meanwhile.exe" });
}

TEST_F(ImportTest, CancelDeletesTheCopyAndSelectsTheSentinelWithoutARefill)
{
    addExecutable("a.exe");
    startProgram();
    select("a.exe");
    ASSERT_TRUE(drop({ outsideFile("game.exe") }));
    addExecutable("meanwhile.exe");
    typeName("typed");

    pressCancel();

    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(rows(), (Names { "Select executable", "a.exe" }));
    EXPECT_EQ(selectedRow(), "Select executable");
    EXPECT_EQ(messages(), Names {});
    EXPECT_TRUE(PathExists(root() + "/Downloads/game.exe"));
}

TEST_F(ImportTest, CancelWithTheCopyAlreadyGone)
{
    addExecutable("a.exe");
    startProgram();
    select("a.exe");
    ASSERT_TRUE(drop({ outsideFile("game.exe") }));
    removeTree(drivePath() + "/game.exe");

    pressCancel();

    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(messages(), Names {});
    EXPECT_EQ(selectedRow(), "Select executable");
}

TEST_F(ImportTest, SecondDropWhileNamingGoesOnWithTheSecondFile)
{
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("first.exe", "first") }));
    const Ref<class wname> window = namingWindow();
    typeName("chosen");

    ASSERT_TRUE(drop({ outsideFile("second.exe", "second") }));
    EXPECT_EQ(namingWindow(), window);
    EXPECT_EQ(namingWindow()->dataname()->Text(), "chosen");
    EXPECT_EQ(mainWindow()->filecopy, "second.exe");

    pressDoIt();

    EXPECT_EQ(ReadFile(exesPath() + "/chosen.exe"), "second");
    EXPECT_EQ(ReadFile(drivePath() + "/first.exe"), "first");
    EXPECT_EQ(rows(), (Names { "Select executable", "chosen.exe" }));
}

TEST_F(ImportTest, CloseBoxLeavesTheCopyAndTheNextDropGetsAFreshWindow)
{
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("first.exe") }));
    typeName("half typed");

    namingWindow()->widget()->close();
    processEvents();

    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), (Names { "exes", "first.exe" }));
    EXPECT_EQ(mainWindow()->filecopy, "first.exe");

    ASSERT_TRUE(drop({ outsideFile("second.exe") }));
    ASSERT_TRUE(namingWindow());
    EXPECT_EQ(namingWindow()->dataname()->Text(), "");
    EXPECT_EQ(mainWindow()->filecopy, "second.exe");
}

TEST_F(ImportTest, NameTakenInTheDriveFolderGetsTheNextFreeName)
{
    addDriveFile("game.exe", "left by an earlier drop");
    addDriveFile("game 2.exe", "and another");
    startProgram();

    ASSERT_TRUE(drop({ outsideFile("game.exe", "dropped now") }));

    EXPECT_EQ(mainWindow()->filecopy, "game 3.exe");
    EXPECT_EQ(ReadFile(drivePath() + "/game.exe"), "left by an earlier drop");
    EXPECT_EQ(ReadFile(drivePath() + "/game 2.exe"), "and another");
    EXPECT_EQ(ReadFile(drivePath() + "/game 3.exe"), "dropped now");

    typeName("mine");
    pressDoIt();
    EXPECT_EQ(ReadFile(exesPath() + "/mine.exe"), "dropped now");
    EXPECT_EQ(ReadFile(drivePath() + "/game.exe"), "left by an earlier drop");
}

// Escape in the progress window stops the import: nothing in drive_c, no
// naming window, no message, and the working state as it was.
TEST_F(ImportTest, CancelledCopyEndsTheDropWithoutATrace)
{
    startProgram();
    mainWindow()->filecopy = "from an earlier drop.exe";
    const std::string big = largeFile("big.exe");
    bool modalToMain = false;
    OnProgressWindow escape([&](QDialog* window) {
        modalToMain = window->parentWidget() == mainWindow()->widget() && window->windowModality() == Qt::WindowModal;
        QTest::keyClick(window, Qt::Key_Escape);
    });

    ASSERT_TRUE(drop({ big }));

    EXPECT_TRUE(escape.shown());
    EXPECT_TRUE(modalToMain);
    EXPECT_FALSE(ProgressWindow());
    EXPECT_EQ(messages(), Names {});
    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(mainWindow()->filecopy, "from an earlier drop.exe");
    EXPECT_EQ(ReadFile(big).size(), size_t(16) << 20);
}

// A second drop that is cancelled while the naming window is open leaves
// the first import as it stood: its copy, `filecopy` and the naming window
// with its text; "Do it" then imports the first file.
TEST_F(ImportTest, CancelledSecondDropLeavesTheFirstImportAsItStood)
{
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("first.exe", "first") }));
    const Ref<class wname> window = namingWindow();
    typeName("chosen");

    OnProgressWindow escape([](QDialog* progress) { QTest::keyClick(progress, Qt::Key_Escape); });
    ASSERT_TRUE(drop({ largeFile("second.exe") }));

    EXPECT_TRUE(escape.shown());
    EXPECT_EQ(messages(), Names {});
    EXPECT_EQ(namingWindow(), window);
    EXPECT_EQ(namingWindow()->dataname()->Text(), "chosen");
    EXPECT_EQ(mainWindow()->filecopy, "first.exe");
    EXPECT_EQ(driveNames(), (Names { "exes", "first.exe" }));

    pressDoIt();
    EXPECT_EQ(ReadFile(exesPath() + "/chosen.exe"), "first");
    EXPECT_EQ(driveNames(), Names { "exes" });
}

// Quit during the import's copy stops it: nothing is left, no naming window
// opens, no message is shown, and the program ends with Quit's code.
TEST_F(ImportTest, QuitDuringTheCopyLeavesNothing)
{
    startProgram();
    QTimer::singleShot(150, mainWindow()->widget(), [] { Quit(0); });

    ASSERT_TRUE(drop({ largeFile("big.exe") }));

    EXPECT_TRUE(RuntimeIsQuitting());
    EXPECT_EQ(messages(), Names {});
    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(stopProgram(), 0);
}

// The same inside the running event loop, with the progress window shown:
// Quit closes the main window (whose widgets, the drop target's among them,
// may go while the drop's handler still waits) and ends the loop once the
// copy has stopped.
TEST_F(ImportTest, QuitFromTheRunningLoopWhileTheProgressWindowShows)
{
    startProgram();
    ASSERT_TRUE(dropWithoutTurningTheLoop({ largeFile("big.exe") }));
    OnProgressWindow quit([](QDialog*) { Quit(0); });

    RuntimeRun();

    EXPECT_TRUE(quit.shown());
    EXPECT_EQ(messages(), Names {});
    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(stopProgram(), 0);
}

// A copy that fails is reported as before: the dropped file went away
// between the drop and the copy.
TEST_F(ImportTest, FailedCopyIsReportedAndShowsNoNamingWindow)
{
    startProgram();
    const std::string file = outsideFile("game.exe");
    ASSERT_TRUE(dropWithoutTurningTheLoop({ file }));
    removeTree(file);

    processEvents();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
        "Could not copy \u201Cgame.exe\u201D to \u201C" + drivePath() + "/game.exe\u201D: No such file or directory.");
    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(mainWindow()->filecopy, "");
}

} // namespace
