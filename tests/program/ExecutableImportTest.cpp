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
#include <QWindow>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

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
    const long longest = ::pathconf(exesPath().c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 4);
    const std::string longestName(size_t(longest) - 4, 'x');
    const std::vector<Case> cases = {
        { "  ", "  .exe" },
        // Letter case tells executables apart, and a name may fill the
        // file system's limit to the last byte.
        { "GAME", "GAME.exe" },
        { longestName, longestName + ".exe" },
        { " lead", " lead.exe" },
        { "x.exe", "x.exe.exe" },
        { "Game 2", "Game 2.exe" },
    };
    addExecutable("game.exe");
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

TEST_F(ImportTest, NameThatCannotBeTheFileNameIsRefusedAndStaysToBeCorrected)
{
    const long longest = ::pathconf(exesPath().c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 4);
    const std::string tooLong(size_t(longest) - 3, 'x');
    struct Case {
        std::string typed;
        std::string message;
    };
    const std::vector<Case> cases = {
        { "../exes/evil",
            "The name “../exes/evil” holds a “/”, which no file name can hold. Please choose a name without it." },
        { std::string("nu\0ll", 5),
            "The name “nu\\0ll” holds a control character (shown as a \\ escape), which the wrapper cannot keep in "
            "its property list. Please type the name again without it." },
        { "tab\there",
            "The name “tab\\there” holds a control character (shown as a \\ escape), which the wrapper cannot keep "
            "in its property list. Please type the name again without it." },
        { "del\x7F",
            "The name “del\\x7F” holds a control character (shown as a \\ escape), which the wrapper cannot keep in "
            "its property list. Please type the name again without it." },
        { "bad\xFF",
            "The name “bad\\xFF” holds bytes that are not text (shown as \\x escapes), and the wrapper can only keep "
            "text in its property list. Please type the name again." },
        { tooLong,
            "The name “" + std::string(49, 'x') + "…" + std::string(50, 'x')
                + "” is too long: with “.exe” added it takes " + std::to_string(longest + 1)
                + " bytes, and the executables folder takes at most " + std::to_string(longest)
                + ". Please choose a shorter name." },
        { "game", "An executable named “game.exe” is already in the wrapper. Please choose another name." },
        { "dangling", "An executable named “dangling.exe” is already in the wrapper. Please choose another name." },
    };
    addExecutable("game.exe", "the one already there");
    ASSERT_EQ(::symlink("nowhere.exe", (exesPath() + "/dangling.exe").c_str()), 0);
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("setup.exe") }));
    const Ref<class wname> window = namingWindow();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        clearMessages();
        typeName(c.typed);
        pressDoIt();
        EXPECT_EQ(messages(), Names { c.message });
        EXPECT_EQ(namingWindow(), window);
        EXPECT_EQ(namingWindow()->dataname()->Text(), c.typed);
        EXPECT_EQ(mainWindow()->exename, "");
        EXPECT_EQ(driveNames(), (Names { "exes", "setup.exe" }));
        EXPECT_EQ(folderNames(exesPath()), (Names { "dangling.exe", "game.exe" }));
    }
    EXPECT_EQ(ReadFile(exesPath() + "/game.exe"), "the one already there");
    EXPECT_FALSE(PathExists(wrapperPath() + "/Contents/Resources/evil.exe"));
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

TEST_F(ImportTest, EveryUnfinishedEndRemovesThisImportsCopyAndNothingElse)
{
    struct Case {
        const char* how;
        std::function<void()> end;
        bool quits;
    };
    const std::vector<Case> cases = {
        { "Cancel", [this] { pressCancel(); }, false },
        { "the close box",
            [this] {
                namingWindow()->widget()->close();
                processEvents();
            },
            false },
        { "Ctrl+Q in the naming window",
            [this] {
                QWidget* top = namingWindow()->widget();
                ASSERT_TRUE(QTest::qWaitForWindowActive(top));
                QTest::keyClick(top->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
            },
            true },
    };
    addDriveFile("earlier.exe", "left before");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        startProgram();
        ASSERT_TRUE(drop({ outsideFile("game.exe", "the user's own") }));
        typeName("half typed");

        c.end();

        EXPECT_FALSE(namingWindow());
        EXPECT_EQ(driveNames(), (Names { "earlier.exe", "exes" }));
        EXPECT_EQ(ReadFile(drivePath() + "/earlier.exe"), "left before");
        EXPECT_EQ(ReadFile(root() + "/Downloads/game.exe"), "the user's own");
        EXPECT_EQ(folderNames(exesPath()), Names {});
        EXPECT_EQ(messages(), Names {});
        EXPECT_EQ(RuntimeIsQuitting(), c.quits);
        if (!c.quits) {
            EXPECT_EQ(mainWindow()->filecopy, "");
            ASSERT_TRUE(drop({ outsideFile("second.exe") }));
            EXPECT_EQ(namingWindow()->dataname()->Text(), "");
        }
        EXPECT_EQ(stopProgram(), 0);
    }
}

TEST_F(ImportTest, QuittingWithTheNamingWindowOpenLeavesNoCopy)
{
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("game.exe") }));

    EXPECT_EQ(stopProgram(), 0);

    EXPECT_EQ(driveNames(), Names { "exes" });
}

TEST_F(ImportTest, StepRefusedAfterTheCheckEndsTheImportWithoutItsCopy)
{
    // The name is free in the executables folder, but the drive folder holds
    // another file of that name, so the rename is refused.
    addDriveFile("mine.exe", "someone else's");
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("game.exe") }));
    typeName("mine");

    pressDoIt();

    EXPECT_EQ(messages(), Names { "Could not rename “game.exe” to “mine.exe”: File exists. Nothing was imported." });
    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), (Names { "exes", "mine.exe" }));
    EXPECT_EQ(ReadFile(drivePath() + "/mine.exe"), "someone else's");
    EXPECT_EQ(folderNames(exesPath()), Names {});
    EXPECT_EQ(mainWindow()->exename, "");
    EXPECT_EQ(mainWindow()->filecopy, "");
    EXPECT_EQ(mainWindow()->newname, "");
    EXPECT_EQ(rows(), Names { "Select executable" });
}

TEST_F(ImportTest, ExecutablesFolderMissingAtDoItKeepsTheWindowUntilCancel)
{
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("game.exe") }));
    removeTree(exesPath());
    typeName("mine");

    pressDoIt();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find(exesPath()), std::string::npos) << messages()[0];
    ASSERT_TRUE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "game.exe" });

    pressCancel();
    EXPECT_EQ(driveNames(), Names {});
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
    bool belongsToMain = false;
    OnProgressWindow escape([&](QDialog* window) {
        belongsToMain = window->parentWidget() == mainWindow()->widget();
        QTest::keyClick(window, Qt::Key_Escape);
    });

    ASSERT_TRUE(drop({ big }));

    EXPECT_TRUE(escape.shown());
    EXPECT_TRUE(belongsToMain);
    EXPECT_FALSE(ProgressWindow());
    EXPECT_EQ(messages(), Names {});
    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(mainWindow()->filecopy, "from an earlier drop.exe");
    EXPECT_EQ(ReadFile(big).size(), size_t(16) << 20);
}

// A second drop that is cancelled while the naming window is open leaves
// the first import as it stood: its copy, `filecopy` and the naming window
// with its text; "Do it" then imports the first file. The main window
// refuses drags while the naming window is open, so the drop handler is
// given the second drop directly.
TEST_F(ImportTest, CancelledSecondDropLeavesTheFirstImportAsItStood)
{
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("first.exe", "first") }));
    const Ref<class wname> window = namingWindow();
    typeName("chosen");
    const std::string big = largeFile("second.exe");
    EXPECT_FALSE(drop({ big }));

    OnProgressWindow escape([](QDialog* progress) { QTest::keyClick(progress, Qt::Key_Escape); });
    EventArgs second;
    second.dragItem = std::make_shared<DragItem>(std::vector<std::string> { big });
    second.action = int32_t(Qt::CopyAction);
    mainWindow()->BevelButton1()->deliverEvent(RectControl::DropObjectEvent, second);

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
