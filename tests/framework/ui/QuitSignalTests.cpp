// SIGTERM, SIGINT and SIGHUP quit as Quit(0) does, through the event loop:
// every Close event runs once, a running copy stops and leaves nothing, and
// a second signal while quitting, or after, changes nothing.

#include "UiFixture.h"

#include "framework/files/FileCopy.h"
#include "framework/files/FolderItem.h"
#include "framework/runtime/Exceptions.h"
#include "framework/ui/Failure.h"
#include "support/ProgressWindowWatch.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QTimer>

#include <csignal>
#include <filesystem>

namespace {

Ref<TestWindow> MainWindowThatQuits(std::function<void(TestWindow&)> onClose = {})
{
    return MakeWindow([&](TestWindow& w) {
        w.setTitle("Main");
        w.onClose = [onClose](TestWindow& self) {
            if (onClose)
                onClose(self);
            Quit(0);
        };
    });
}

// For a test that ends the runtime itself: starts it again for the next
// round, and for the fixture to end.
void StartRuntimeAgain()
{
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = { name, nullptr };
    RuntimeInit(argc, argv);
}

void (*CurrentHandler(int signal))(int)
{
    struct sigaction action { };
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// Each signal, with a main window and a sheet open and the loop running,
// closes both once and ends the loop with status 0. A signal that comes
// again while the Close events run changes nothing. Each round starts the
// runtime afresh, as a test program may.
TEST_F(UiTest, EachQuitSignalClosesEveryWindowOnceAndExitsWithZero)
{
    for (const int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(strsignal(signal));
        int nestedSignals = 0;
        const Ref<TestWindow> main = MainWindowThatQuits([&](TestWindow&) {
            // Another signal, and the loop given the chance to act on it,
            // in the middle of the quit.
            raise(SIGTERM);
            ++nestedSignals;
            QCoreApplication::processEvents();
        });
        const Ref<TestWindow> sheet = MakeWindow([](TestWindow& w) {
            SetProperties(w, EncodePropertySet({ { "Frame", int32_t(8) } }));
        });

        Watchdog watchdog;
        QTimer::singleShot(0, main->widget(), [signal] { raise(signal); });
        RuntimeRun();

        EXPECT_FALSE(watchdog.fired);
        EXPECT_EQ(nestedSignals, 1);
        EXPECT_EQ(main->closeCount, 1);
        EXPECT_EQ(sheet->closeCount, 1);
        EXPECT_TRUE(OpenWindows().empty());
        EXPECT_EQ(RuntimeExit(), 0);

        StartRuntimeAgain();
    }
}

// Quit's own code stands when a signal comes after it.
TEST_F(UiTest, ASignalAfterQuitKeepsQuitsCode)
{
    const Ref<TestWindow> main = MainWindowThatQuits();
    QTimer::singleShot(0, main->widget(), [] {
        Quit(6);
        raise(SIGTERM);
    });
    Watchdog watchdog;
    RuntimeRun();
    QCoreApplication::processEvents();

    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(main->closeCount, 1);
    EXPECT_EQ(RuntimeExit(), 6);
}

// Once the runtime has ended, the signals stay caught until the process
// ends, and one that came meanwhile does not quit the next runtime. A signal
// set to be ignored stays ignored, and one set back to its default is caught
// again by the next runtime.
TEST_F(UiTest, TheSignalsStayCaughtUntilTheProcessEndsAndIgnoredOnesStayIgnored)
{
    RuntimeExit();
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
        EXPECT_NE(CurrentHandler(signal), SIG_DFL) << strsignal(signal);
    // Were it not caught, it would end this test program here.
    raise(SIGTERM);
    StartRuntimeAgain();
    QCoreApplication::processEvents();
    EXPECT_FALSE(RuntimeIsQuitting());
    RuntimeExit();

    std::signal(SIGHUP, SIG_IGN);
    StartRuntimeAgain();
    EXPECT_EQ(CurrentHandler(SIGHUP), SIG_IGN);
    raise(SIGHUP);
    QCoreApplication::processEvents();
    EXPECT_FALSE(RuntimeIsQuitting());
    RuntimeExit();
    EXPECT_EQ(CurrentHandler(SIGHUP), SIG_IGN);

    std::signal(SIGHUP, SIG_DFL);
    StartRuntimeAgain();
    EXPECT_NE(CurrentHandler(SIGHUP), SIG_DFL);
}

// A program that ends as Bindlo[z] does, with another signal at each step of
// its way out after the first one (during the Close events, after the loop,
// inside RuntimeExit, after it, among the static destructors), ends with
// status 0 and takes every step.
TEST(QuitSignalProcess, ASecondSignalAtAnyStepOfTheWayOutChangesNothing)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(BINDLOZ_QUIT_SIGNAL_CHILD), {});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    ASSERT_TRUE(child.waitForFinished(30000));

    const QByteArray errors = child.readAllStandardError();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(child.readAllStandardOutput(), QByteArray("ended\n"));
}

// A signal while a handler waits for a copy, before its progress window
// shows (when the copy's wait holds user input back) and while it shows:
// the copy stops and leaves nothing, the handler ends without a message,
// the Close events run once and the status is 0.
TEST_F(UiTest, ASignalDuringACopyCancelsItAndLeavesNothing)
{
    struct Case {
        const char* when;
        bool whileTheWindowShows;
    };
    for (const Case& c : { Case { "before the progress window shows", false }, Case { "under it", true } }) {
        SCOPED_TRACE(c.when);
        TempDir tmp;
        std::filesystem::create_directories(tmp.file("drive_c"));
        WriteFile(tmp.file("game.exe"), std::string(16 << 20, 'x'));
        const Ref<FolderItem> drive = FolderItem::FromPath(tmp.file("drive_c"));
        const Ref<FolderItem> file = FolderItem::FromPath(tmp.file("game.exe"));
        const Ref<TestWindow> main = MainWindowThatQuits();
        SetFileCopySpeedLimitForTests(4 << 20);

        const CopyFromTheLoop copy(main->widget(), file, drive);
        OnProgressWindow watch([&](QDialog*) {
            if (c.whileTheWindowShows)
                raise(SIGTERM);
        });
        if (!c.whileTheWindowShows)
            QTimer::singleShot(150, main->widget(), [] { raise(SIGTERM); });
        Watchdog watchdog;
        RuntimeRun();
        SetFileCopySpeedLimitForTests(0);

        EXPECT_FALSE(watchdog.fired);
        EXPECT_TRUE(copy.cancelled);
        EXPECT_EQ(watch.shown(), c.whileTheWindowShows);
        EXPECT_FALSE(ProgressWindow());
        EXPECT_TRUE(std::filesystem::is_empty(tmp.file("drive_c")));
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(main->closeCount, 1);
        EXPECT_EQ(RuntimeExit(), 0);

        StartRuntimeAgain();
    }
}

} // namespace
