/*
 * Tests the program's start-up and shut-down. Most tests use the fixture's startProgram; others
 * drive the runtime by hand: startRuntime, then RunMain with a start-up function and
 * recordingLoop, which shows whether the event loop was ever reached. The tests cover how many
 * main windows are made, which window state Open empties, the order in which finalisation releases
 * the menu bar and then the file type, the exit status after a start-up failure or a signal, the
 * registration of the .exe file type, and the title of message boxes.
 */
#include "program/ProgramFixture.h"

#include "app/App.h"
#include "app/FileTypes1.h"
#include "app/MenuBar1.h"
#include "app/Startup.h"
#include "framework/files/FileType.h"
#include "framework/runtime/Exceptions.h"
#include "framework/ui/Application.h"
#include "framework/ui/Window.h"
#include "windows/Window1.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <csignal>

namespace {

// Global, so each test that reads it resets it before RunMain.
bool s_loopRan = false;
void recordingLoop() { s_loopRan = true; }

// Start-up as far as the main window, then a failure, as when something the
// start-up needs is missing.
void failingStartup()
{
    // Start-up runs normally first, so the failure comes after the main window exists.
    Startup();
    RaiseNilObjectException("the folder \u201C/nowhere/Wrapper.app\u201D");
}

// Start-up with the application's Open event coming before the default view
// is made: the Open handler makes the main window, MakeDefaultView finds it.
void startupWithOpenFirst()
{
    // The start-up steps in order, with Event_Open moved before MakeDefaultView.
    RuntimeInitExternalClasses();
    InitPluginEntrypoints();
    InitFileTypes();
    NewAppInstance();
    ApplicationAddMenuHandlers();
    App()->Event_Open();
    const Ref<Window> first = GetImplicitWindow("Window1.Window1");
    MakeDefaultView();
    // A second window would raise, which would show up as a message that the test expects not to
    // see.
    if (GetImplicitWindow("Window1.Window1") != first)
        RaiseNilObjectException("the same main window");
}

void startRuntime()
{
    // Static, so argc and argv stay valid after this function returns; argv ends with a null entry
    // as main's does.
    static int argc = 1;
    static char name[] = "Bindloz";
    static char* argv[] = { name, nullptr };
    RuntimeInit(argc, argv);
    InitializeClassRecords();
}

} // namespace

TEST_F(ProgramTest, StartUpGivesOneMainWindowWithEmptyStateAndTheListFilled)
{
    addExecutable("game.exe");
    startProgram();

    EXPECT_EQ(OpenWindows().size(), 1u);
    const Ref<class Window1> window = mainWindow();
    ASSERT_TRUE(window);
    // The global accessor, as opposed to the class named by `class Window1` above.
    EXPECT_EQ(::Window1(), window) << "the accessor finds the open window again";
    EXPECT_EQ(App()->MenuBar(), window->MenuBar());
    EXPECT_EQ(window->MenuBar(), MenuBar1());
    // All four pieces of window state start empty.
    for (const std::string* text : { &window->plistcode, &window->exename, &window->filecopy, &window->newname })
        EXPECT_EQ(*text, "");
    // The sentinel row comes first, then each executable found.
    EXPECT_EQ(rows(), (std::vector<std::string> { SelectExecutableRow, "game.exe" }));
    EXPECT_TRUE(FileTypes1::Wexe()->isRegistered());
    EXPECT_TRUE(messages().empty());
}

TEST_F(ProgramTest, ApplicationOpenBeforeTheDefaultViewMakesNoSecondWindow)
{
    addExecutable("game.exe");
    startRuntime();
    RunMain(&startupWithOpenFirst, &recordingLoop);
    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_EQ(OpenWindows().size(), 1u);
    EXPECT_EQ(rows(), (std::vector<std::string> { SelectExecutableRow, "game.exe" }));
    // Quit, then Finalize, then RuntimeExit, whose status must be 0.
    Quit(0);
    Finalize();
    EXPECT_EQ(RuntimeExit(), 0);
}

TEST_F(ProgramTest, ApplicationOpenEmptiesOnlyTheImportState)
{
    startProgram();
    const Ref<class Window1> window = mainWindow();
    window->plistcode = "plist";
    window->exename = "name";
    window->filecopy = "copy.exe";
    window->newname = "name.exe";
    // A second Open keeps the same window and empties only `exename` and `filecopy`.
    App()->Event_Open();
    EXPECT_EQ(mainWindow(), window);
    EXPECT_EQ(window->exename, "");
    EXPECT_EQ(window->filecopy, "");
    EXPECT_EQ(window->plistcode, "plist");
    EXPECT_EQ(window->newname, "name.exe");
}

TEST_F(ProgramTest, ClosingTheMainWindowQuitsAndFinalisationReleasesBarThenFileType)
{
    startProgram();
    // A weak reference, so the test can see when the file type is freed without keeping it alive.
    const WeakRef<FileType> wexe = FileTypes1::pWexe;
    const int registered = RegisteredFileTypeCount();

    mainWindow()->Close();
    EXPECT_TRUE(RuntimeIsQuitting());
    EXPECT_FALSE(GetImplicitWindow("Window1.Window1"));

    // The finalisation steps one by one, as Finalize takes them.
    RuntimeReleaseModuleObjects();
    MenuBar1::releaseImplicitInstance();
    EXPECT_FALSE(MenuBar1::implicitInstance);
    EXPECT_FALSE(wexe.expired()) << "the file type outlives the menu bar";
    FileTypes1::Release();
    EXPECT_TRUE(wexe.expired());
    EXPECT_EQ(RegisteredFileTypeCount(), registered - 1);
    EXPECT_EQ(stopProgram(), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ProgramTest, FailureDuringStartUpReachesUnhandledExceptionAndTheLoopNeverRuns)
{
    startRuntime();
    s_loopRan = false;
    // The failure is reported as a single message naming the folder, the loop never runs, and the
    // exit status is 1.
    RunMain(&failingStartup, &recordingLoop);
    EXPECT_FALSE(s_loopRan);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("/nowhere/Wrapper.app"), std::string::npos) << messages()[0];
    Finalize();
    EXPECT_FALSE(MenuBar1::implicitInstance);
    EXPECT_FALSE(FileTypes1::pWexe);
    EXPECT_EQ(RuntimeExit(), 1);
}

// A quit that comes while the start-up failure's message box is open (the
// session ends, Ctrl+C in a terminal) takes the box away; the program then
// finalises as usual and ends with status 0, the loop never run.
TEST_F(ProgramTest, ASignalWhileTheStartUpFailureIsShownClosesItAndQuitsWithZero)
{
    startRuntime();
    // With the presenter emptied, MsgBox shows a real modal widget that the timers below can find.
    SetMsgBoxPresenter({});
    s_loopRan = false;
    bool boxShown = false;
    // Checks every 20 ms and raises SIGTERM once, as soon as the failure's box is open.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (!boxShown && QApplication::activeModalWidget()) {
            boxShown = true;
            raise(SIGTERM);
        }
    });
    poll.start(20);
    // Should the signal not take the box away, the test fails rather than hangs.
    QTimer::singleShot(10000, &poll, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });

    RunMain(&failingStartup, &recordingLoop);

    EXPECT_TRUE(boxShown);
    EXPECT_FALSE(s_loopRan);
    EXPECT_TRUE(RuntimeIsQuitting());
    // No top-level widget may remain visible after the signal.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
    Finalize();
    EXPECT_FALSE(MenuBar1::implicitInstance);
    EXPECT_FALSE(FileTypes1::pWexe);
    EXPECT_EQ(RuntimeExit(), 0);
}

TEST_F(ProgramTest, FileTypeWexeIsRegisteredOnceWithItsFourSettings)
{
    startProgram();
    const Ref<FileType> wexe = FileTypes1::Wexe();
    ASSERT_TRUE(wexe);
    EXPECT_EQ(wexe->Name(), "application/exe");
    EXPECT_EQ(wexe->Extensions(), ".exe");
    EXPECT_EQ(wexe->MacType(), "EXE");
    EXPECT_EQ(wexe->MacCreator(), "M$");
    EXPECT_TRUE(wexe->isRegistered());
    const int registered = RegisteredFileTypeCount();
    // Converting twice must not register the type again.
    EXPECT_EQ(wexe->Operator_Convert(), "application/exe");
    EXPECT_EQ(wexe->Operator_Convert(), "application/exe");
    EXPECT_EQ(RegisteredFileTypeCount(), registered);
    // The extension matches regardless of letter case.
    EXPECT_TRUE(FileTypeMatches("application/exe", "GAME.EXE"));
    EXPECT_FALSE(FileTypeMatches("application/exe", "notes.txt"));
}

// Message boxes carry the program's name as its main window shows it, not
// the executable's file name.
TEST_F(ProgramTest, MessageBoxesAreTitledWithTheProgramsName)
{
    startProgram();
    SetMsgBoxPresenter({});
    QString title;
    // A zero-delay timer fires inside the event loop that the modal box runs while MsgBox blocks,
    // so it can read the title and close the box.
    QTimer::singleShot(0, [&title] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            box->close();
        }
    });

    MsgBox("Select executable!");

    EXPECT_EQ(title, QStringLiteral("Bindlo[z]"));
}
