#include "program/ProgramFixture.h"

#include "framework/files/FileCopy.h"
#include "framework/files/SmallDisk.h"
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
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

// Runs `act` once, when the widget is hidden: a window that closes hides its
// widget at once.
class OnHide : public QObject {
public:
    OnHide(QWidget* widget, std::function<void()> act)
        : m_act(std::move(act))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && m_act)
            std::exchange(m_act, nullptr)();
        return false;
    }

private:
    std::function<void()> m_act;
};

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
        ASSERT_EQ(namingWindow(), window);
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
        // The replacement character is a character like any other.
        { "fix \xEF\xBF\xBD", "fix \xEF\xBF\xBD.exe" },
        // The copy lies in the drive folder under the name typed: it keeps it.
        { "setup", "setup.exe" },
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
    std::string accents;
    for (int i = 0; i < 4096; ++i)
        accents += "\xC3\xA9";
    const auto shortened = [](const std::string& head, const std::string& tail) { return head + "\u2026" + tail; };
    const auto propertyList = [](const std::string& shown, const std::string& obstacle) {
        return "The name \u201C" + shown + "\u201D holds " + obstacle
            + ", which the wrapper cannot keep in its property list. Please type the name again.";
    };
    const std::string control = "a control character (shown as a \\ escape)";
    const std::string notText = "bytes that are not text (shown as \\x escapes)";
    std::string manyAccents;
    for (int i = 0; i < 49; ++i)
        manyAccents += "\xC3\xA9";
    struct Case {
        std::string typed;
        std::string message;
    };
    const std::vector<Case> cases = {
        { "../exes/evil",
            "The name “../exes/evil” holds a “/”, which no file name can hold. Please choose a name without it." },
        { std::string("nu\0ll", 5), propertyList("nu\\0ll", control) },
        { "tab\there", propertyList("tab\\there", control) },
        { "del\x7F", propertyList("del\\x7F", control) },
        { "bad\xFF", propertyList("bad\\xFF", notText) },
        { "surrogate \xED\xA0\x80", propertyList("surrogate \\xED\\xA0\\x80", notText) },
        { "not a character \xEF\xBF\xBE", propertyList("not a character \\u{FFFE}", "the character U+FFFE") },
        { "nor \xEF\xBF\xBF", propertyList("nor \\u{FFFF}", "the character U+FFFF") },
        { tooLong,
            "The name “" + shortened(std::string(49, 'x'), std::string(50, 'x'))
                + "” is too long: with “.exe” added it takes " + std::to_string(longest + 1)
                + " bytes, and the executables folder takes at most " + std::to_string(longest)
                + ". Please choose a shorter name." },
        { accents,
            "The name “" + shortened(manyAccents, manyAccents + "\xC3\xA9")
                + "” is too long: with “.exe” added it takes 8196 bytes, and the executables folder takes at most "
                + std::to_string(longest) + ". Please choose a shorter name." },
        { "game", "An executable named “game.exe” is already in the wrapper. Please choose another name." },
        { "dangling", "An executable named “dangling.exe” is already in the wrapper. Please choose another name." },
        // A file beside the executables would refuse the rename only once
        // the window had gone.
        { "loose",
            "The wrapper's drive folder already holds a file named “loose.exe”, beside its executables. Please "
            "choose another name." },
    };
    addExecutable("game.exe", "the one already there");
    ASSERT_EQ(::symlink("nowhere.exe", (exesPath() + "/dangling.exe").c_str()), 0);
    addDriveFile("loose.exe", "someone else's");
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("setup.exe") }));
    const Ref<class wname> window = namingWindow();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        clearMessages();
        typeName(c.typed);
        pressDoIt();
        EXPECT_EQ(messages(), Names { c.message });
        ASSERT_EQ(namingWindow(), window);
        EXPECT_EQ(namingWindow()->dataname()->Text(), c.typed);
        EXPECT_EQ(mainWindow()->exename, "");
        EXPECT_TRUE(mainWindow()->awaitingName());
        EXPECT_EQ(driveNames(), (Names { "exes", "loose.exe", "setup.exe" }));
        EXPECT_EQ(folderNames(exesPath()), (Names { "dangling.exe", "game.exe" }));
    }
    EXPECT_EQ(ReadFile(exesPath() + "/game.exe"), "the one already there");
    EXPECT_EQ(ReadFile(drivePath() + "/loose.exe"), "someone else's");
    EXPECT_FALSE(PathExists(wrapperPath() + "/Contents/Resources/evil.exe"));
}

// A drive folder that ignores letter case (ext4 with casefold, a common home
// for Wine prefixes) finds the copy "Setup.exe" under the typed "setup.exe"
// as well. A hard link stands in for that lookup here: a second name that
// leads to the copy itself. Only the copy may answer to the new name: a
// separate file, or a link that points at the copy, is still in the way.
TEST_F(ImportTest, TypedNameThatFindsTheCopyItselfIsTakenAndAnyOtherFileIsRefused)
{
    struct Case {
        const char* what;
        std::string dropped;
        std::string typed;
        std::function<void(const std::string& copy, const std::string& other)> make;
        bool taken;
    };
    const std::vector<Case> cases = {
        { "a second name of the copy", "Setup.exe", "setup",
            [](auto& copy, auto& other) { ASSERT_EQ(::link(copy.c_str(), other.c_str()), 0); }, true },
        { "another file with the same bytes", "Game.exe", "game",
            [](auto&, auto& other) { WriteFile(other, "MZ dropped"); }, false },
        { "a symbolic link to the copy", "Tool.exe", "tool",
            [](auto& copy, auto& other) { ASSERT_EQ(::symlink(copy.c_str(), other.c_str()), 0); }, false },
    };
    startProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearMessages();
        ASSERT_TRUE(drop({ outsideFile(c.dropped) }));
        const std::string other = drivePath() + "/" + c.typed + ".exe";
        c.make(drivePath() + "/" + c.dropped, other);
        typeName(c.typed);

        pressDoIt();

        if (c.taken) {
            EXPECT_EQ(messages(), Names {});
            EXPECT_FALSE(namingWindow());
            EXPECT_EQ(ReadFile(exesPath() + "/" + c.typed + ".exe"), "MZ dropped");
            EXPECT_EQ(rows(), (Names { "Select executable", c.typed + ".exe" }));
            EXPECT_FALSE(mainWindow()->awaitingName());
            // Where letter case is ignored the two names are one entry and
            // the move takes both; the stand-in's first name stays.
            ::unlink((drivePath() + "/" + c.dropped).c_str());
        } else {
            EXPECT_EQ(messages(),
                Names { "The wrapper's drive folder already holds a file named \u201C" + c.typed
                    + ".exe\u201D, beside its executables. Please choose another name." });
            ASSERT_TRUE(namingWindow());
            EXPECT_TRUE(PathExists(drivePath() + "/" + c.dropped));
            EXPECT_TRUE(mainWindow()->awaitingName());
            pressCancel();
        }
        ::unlink(other.c_str());
        EXPECT_EQ(driveNames(), Names { "exes" });
    }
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

// The executables folder lies on a small file system of its own, so that
// "Do it" moves the dropped file's copy there across file systems, which
// copies it. Tests skip where no such file system can be made.
class SmallExesDiskTest : public ImportTest {
protected:
    static constexpr size_t kDiskBytes = size_t(2) << 20;

    void SetUp() override
    {
        ImportTest::SetUp();
        m_disk.emplace(exesPath(), kDiskBytes);
        if (!m_disk->ok())
            GTEST_SKIP() << m_disk->why();
    }
    void TearDown() override
    {
        ImportTest::TearDown();
        m_disk.reset();
    }

    // Starts the program, drops a file of `bytes` as `name` and types "mine"
    // in the naming window: "Do it" is all that is left of the import.
    void dropAndName(const std::string& name, size_t bytes)
    {
        startProgram();
        ASSERT_TRUE(drop({ outsideFile(name, std::string(bytes, 'x')) }));
        typeName("mine");
    }

    // With the copy held to a quarter of this a second, a file that fits the
    // disk takes seconds to move and shows its progress window.
    static constexpr size_t kSlowFileBytes = size_t(1) << 20;
    static void slowCopies() { SetFileCopySpeedLimitForTests(kSlowFileBytes / 4); }

private:
    std::optional<SmallDisk> m_disk;
};

// The name is free everywhere, but the file is too large for the executables
// folder: the move, which copies there, is refused after the naming window
// has gone.
TEST_F(SmallExesDiskTest, StepRefusedAfterTheCheckEndsTheImportWithoutItsCopy)
{
    ASSERT_NO_FATAL_FAILURE(dropAndName("game.exe", 2 * kDiskBytes));
    addExecutable("meanwhile.exe");

    pressDoIt();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].ends_with(" Nothing was imported.")) << messages()[0];
    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(folderNames(exesPath()), Names { "meanwhile.exe" });
    EXPECT_EQ(mainWindow()->exename, "");
    EXPECT_EQ(mainWindow()->filecopy, "");
    EXPECT_EQ(mainWindow()->newname, "");
    EXPECT_EQ(rows(), (Names { "Select executable", "meanwhile.exe" }));
}

// Escape in the progress window of a long move across file systems stops the
// import without a word; its copy goes, and the list is refilled all the same.
TEST_F(SmallExesDiskTest, CancelledMoveAcrossFileSystemsStillRefillsTheList)
{
    ASSERT_NO_FATAL_FAILURE(dropAndName("big.exe", kSlowFileBytes));
    addExecutable("meanwhile.exe");
    slowCopies();
    OnProgressWindow escape([](QDialog* window) { QTest::keyClick(window, Qt::Key_Escape); });

    pressDoIt();

    EXPECT_TRUE(escape.shown());
    EXPECT_EQ(messages(), Names {});
    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(folderNames(exesPath()), Names { "meanwhile.exe" });
    EXPECT_EQ(rows(), (Names { "Select executable", "meanwhile.exe" }));
    EXPECT_EQ(mainWindow()->exename, "");
    EXPECT_EQ(mainWindow()->filecopy, "");
    EXPECT_EQ(mainWindow()->newname, "");
    EXPECT_EQ(ReadFile(root() + "/Downloads/big.exe").size(), kSlowFileBytes);
}

// Quitting during that move ends the program with Quit's code and leaves
// neither the copy nor a part of it, and no message, although the main
// window has closed under the import's feet.
TEST_F(SmallExesDiskTest, QuitDuringAMoveAcrossFileSystemsLeavesNothing)
{
    ASSERT_NO_FATAL_FAILURE(dropAndName("big.exe", kSlowFileBytes));
    slowCopies();
    OnProgressWindow quit([](QDialog*) { Quit(0); });

    pressDoIt();

    EXPECT_TRUE(quit.shown());
    EXPECT_EQ(messages(), Names {});
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(folderNames(exesPath()), Names {});
    EXPECT_EQ(stopProgram(), 0);
}

// The drive folder goes away just as "Do it" closes the naming window, so
// the import fails before its first step. It still ends: the next import
// awaits its name afresh, and its close box takes its copy away.
TEST_F(ImportTest, ImportThatFailsBeforeItsFirstStepLeavesNoStateBehind)
{
    startProgram();
    ASSERT_TRUE(drop({ outsideFile("first.exe") }));
    typeName("mine");
    const std::string away = root() + "/drive_c away";
    OnHide moveDriveAway(namingWindow()->widget(), [&] { ::rename(drivePath().c_str(), away.c_str()); });

    pressDoIt();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("drive_c"), std::string::npos) << messages()[0];
    EXPECT_FALSE(namingWindow());
    EXPECT_FALSE(mainWindow()->awaitingName());
    EXPECT_EQ(mainWindow()->exename, "");
    EXPECT_EQ(mainWindow()->filecopy, "");

    ASSERT_EQ(::rename(away.c_str(), drivePath().c_str()), 0);
    ASSERT_TRUE(drop({ outsideFile("second.exe") }));
    ASSERT_TRUE(namingWindow());
    EXPECT_TRUE(mainWindow()->awaitingName());
    namingWindow()->widget()->close();
    processEvents();

    EXPECT_FALSE(mainWindow()->awaitingName());
    EXPECT_EQ(driveNames(), (Names { "exes", "first.exe" }));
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

// A copy that fails is reported, and the message blames the dropped file
// when that is what could not be read: here it went away between the drop
// and the copy, or its bytes cannot be read at all (/proc/self/mem, through
// a link whose name the drop target takes).
TEST_F(ImportTest, FileThatCannotBeReadIsReportedAndShowsNoNamingWindow)
{
    startProgram();
    const std::string gone = outsideFile("game.exe");
    ASSERT_TRUE(dropWithoutTurningTheLoop({ gone }));
    removeTree(gone);
    processEvents();

    const std::string unreadable = root() + "/Downloads/mem.exe";
    ASSERT_EQ(symlink("/proc/self/mem", unreadable.c_str()), 0);
    ASSERT_TRUE(drop({ unreadable }));

    EXPECT_EQ(messages(),
        (Names { "Could not read \u201C" + gone
                + "\u201D (the file being copied): No such file or directory. "
                  "Nothing was imported.",
            "Could not read \u201C" + unreadable
                + "\u201D (the file being copied): Input/output error. Nothing "
                  "was imported." }));
    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(mainWindow()->filecopy, "");
}

// A file cut short while it is copied (a download still being written, say)
// is not imported: no torn copy, no naming window, and a message that says
// why and what to do.
TEST_F(ImportTest, FileThatChangesWhileItIsCopiedIsNotImported)
{
    startProgram();
    const std::string big = largeFile("big.exe");
    OnProgressWindow cutShort([&](QDialog*) { ASSERT_EQ(truncate(big.c_str(), off_t(1) << 20), 0); });

    ASSERT_TRUE(drop({ big }));

    EXPECT_TRUE(cutShort.shown());
    EXPECT_EQ(messages(),
        Names { "Could not copy \u201Cbig.exe\u201D to \u201C" + drivePath()
            + "/big.exe\u201D: it changed while it was being copied, so no copy was made. Please try again once the "
              "file is complete. Nothing was imported." });
    EXPECT_FALSE(namingWindow());
    EXPECT_EQ(driveNames(), Names { "exes" });
    EXPECT_EQ(mainWindow()->filecopy, "");
}

} // namespace
