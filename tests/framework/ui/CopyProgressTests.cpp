// The window half of the import copy: the event loop goes on while a copy
// runs, a progress window shows when it lasts, and Cancel, Escape and Quit
// stop it without a message.

#include "UiFixture.h"

#include "framework/files/FileCopy.h"
#include "framework/files/FileType.h"
#include "framework/files/FolderItem.h"
#include "framework/runtime/Exceptions.h"
#include "framework/ui/CopyProgress.h"
#include "framework/ui/Failure.h"
#include "support/ProgressWindowWatch.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint64_t MiB = uint64_t(1) << 20;

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class CopyProgressTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        std::filesystem::create_directories(tmp.file("drive_c"));
        drive = FolderItem::FromPath(tmp.file("drive_c"));
        const auto app = std::make_shared<Application>();
        app->setMenuBar(StandardBar());
        RuntimeRegisterAppObject(app);
        main = MakeWindow([&](TestWindow& w) {
            w.setTitle("Main");
            w.setWidth(240);
            w.setHeight(200);
            w.setMenuBar(app->MenuBar());
            w.onCreateControls = [&](TestWindow& self) {
                run = MakeControl<BevelButton>(
                    self, "Run", { { "Left", 10 }, { "Top", 100 }, { "Width", 100 }, { "Height", 30 } });
                WireAction(self, *run);
            };
            w.onClose = [](TestWindow&) { Quit(0); };
        });
    }
    void TearDown() override
    {
        copy_progress::setShownHookForTests({});
        SetFileCopySpeedLimitForTests(0);
        SetFileCopyHoldForTests({});
        UiTest::TearDown();
    }

    // A click on the main window's "Run" as the window system delivers it.
    void clickRun()
    {
        QWidget* top = main->widget();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
            run->widget()->mapTo(top, run->widget()->rect().center()));
    }

    // A file of `bytes` bytes outside the destination.
    Ref<FolderItem> source(const std::string& name, uint64_t bytes)
    {
        WriteFile(tmp.file(name), std::string(size_t(bytes), 'x'));
        return FolderItem::FromPath(tmp.file(name));
    }

    TempDir tmp;
    Ref<FolderItem> drive;
    Ref<TestWindow> main;
    Ref<BevelButton> run;
};

TEST_F(CopyProgressTest, DeliveryPassesOverACancellationWithoutAMessage)
{
    bool after = false;
    EXPECT_FALSE(DeliverEvent([&] {
        throw CancelledException();
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(messages().empty());

    // Other failures are still reported.
    EXPECT_FALSE(DeliverEvent([] { throw IOException("Could not copy \u201Ca.exe\u201D: No space left on device."); }));
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(CopyProgressTest, AQuickCopyShowsNoWindow)
{
    bool seen = false;
    OnProgressWindow watch([&](QDialog*) { seen = true; });

    source("game.exe", MiB)->CopyFileTo(drive);

    EXPECT_FALSE(seen);
    EXPECT_FALSE(ProgressWindow());
    EXPECT_EQ(Names(tmp.file("drive_c")), std::vector<std::string> { "game.exe" });
}

// A copy that lasts shows the window after about half a second, belonging to
// the main window, with the file's name, how far it is and the time left; the
// main window keeps repainting before and under it; Escape stops the
// copy, which leaves nothing, and the call raises the cancellation.
TEST_F(CopyProgressTest, ALongCopyShowsItsProgressAndEscapeCancelsIt)
{
    SetFileCopySpeedLimitForTests(4 * MiB);
    const Ref<FolderItem> file = source("game.exe", 16 * MiB);
    QWidget* content = main->contentWidget();
    int paints = 0;
    class PaintCounter : public QObject {
    public:
        explicit PaintCounter(int& count)
            : m_count(count)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++m_count;
            return false;
        }

    private:
        int& m_count;
    } counter(paints);
    content->installEventFilter(&counter);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, content, [content] { content->update(); });
    repaint.start(50);

    QString title, labels;
    bool belongsToMain = false;
    int paintsWhenShown = -1;
    OnProgressWindow watch([&](QDialog* window) {
        title = window->windowTitle();
        for (QLabel* label : window->findChildren<QLabel*>())
            labels += label->text() + '\n';
        belongsToMain = window->parentWidget() == main->widget();
        paintsWhenShown = paints;
        // Let the window show its figures once more, then press Escape.
        QTimer::singleShot(400, window, [window, &labels] {
            for (QLabel* label : window->findChildren<QLabel*>())
                labels += label->text() + '\n';
            QTest::keyClick(window, Qt::Key_Escape);
        });
    });

    EXPECT_THROW(file->CopyFileTo(drive), CancelledException);
    content->removeEventFilter(&counter);

    // Not at once, but after a while.
    EXPECT_GE(watch.shownAfterMs, 400);
    EXPECT_EQ(
        title, QStringLiteral("Copying \u201Cgame.exe\u201D \u2014 ") + QGuiApplication::applicationDisplayName());
    EXPECT_TRUE(labels.contains(QStringLiteral("Copying \u201Cgame.exe\u201D into drive_c"))) << labels.toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral(" of 16.0 MiB"))) << labels.toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral(" left"))) << labels.toStdString();
    EXPECT_TRUE(belongsToMain);
    EXPECT_GT(paintsWhenShown, 0) << "the main window did not repaint while the copy ran";
    EXPECT_GT(paints, paintsWhenShown) << "the main window did not repaint under the progress window";
    EXPECT_FALSE(ProgressWindow());
    EXPECT_TRUE(Names(tmp.file("drive_c")).empty());
    EXPECT_TRUE(messages().empty());
}

TEST_F(CopyProgressTest, TheCancelButtonStopsTheCopy)
{
    SetFileCopySpeedLimitForTests(4 * MiB);
    OnProgressWindow watch([](QDialog* window) {
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String("Cancel"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
    });

    EXPECT_THROW(source("game.exe", 16 * MiB)->CopyFileTo(drive), CancelledException);
    EXPECT_TRUE(watch.shown());
    EXPECT_TRUE(Names(tmp.file("drive_c")).empty());
}

// A copy that runs to its end closes its window and returns normally.
TEST_F(CopyProgressTest, ACopyThatEndsClosesItsWindow)
{
    SetFileCopySpeedLimitForTests(8 * MiB);
    OnProgressWindow watch([](QDialog*) {});

    source("game.exe", 8 * MiB)->CopyFileTo(drive);

    EXPECT_TRUE(watch.shown());
    EXPECT_FALSE(ProgressWindow());
    EXPECT_EQ(Names(tmp.file("drive_c")), std::vector<std::string> { "game.exe" });
}

// Quit, before the window shows and while it shows, stops the copy, leaves
// nothing, and the runtime ends with Quit's code.
TEST_F(CopyProgressTest, QuitStopsTheCopyBeforeTheWindowShows)
{
    SetFileCopySpeedLimitForTests(4 * MiB);
    QTimer::singleShot(150, main->widget(), [] { Quit(3); });

    EXPECT_THROW(source("game.exe", 16 * MiB)->CopyFileTo(drive), CancelledException);

    EXPECT_TRUE(RuntimeIsQuitting());
    EXPECT_TRUE(Names(tmp.file("drive_c")).empty());
    EXPECT_EQ(RuntimeExit(), 3);
}

TEST_F(CopyProgressTest, QuitStopsTheCopyWhileTheWindowShows)
{
    SetFileCopySpeedLimitForTests(4 * MiB);
    OnProgressWindow watch([](QDialog*) { Quit(4); });

    EXPECT_THROW(source("game.exe", 16 * MiB)->CopyFileTo(drive), CancelledException);

    EXPECT_TRUE(watch.shown());
    EXPECT_FALSE(ProgressWindow());
    EXPECT_TRUE(Names(tmp.file("drive_c")).empty());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(RuntimeExit(), 4);
}

// Quit inside the running event loop ends the loop too, once the copy has
// stopped; the handler that waited ends without a message.
TEST_F(CopyProgressTest, QuitFromTheRunningLoopEndsTheCopyAndTheLoop)
{
    SetFileCopySpeedLimitForTests(4 * MiB);
    const Ref<FolderItem> file = source("game.exe", 16 * MiB);
    const CopyFromTheLoop copy(main->widget(), file, drive);
    OnProgressWindow watch([](QDialog*) { Quit(5); });

    RuntimeRun();

    EXPECT_TRUE(copy.cancelled);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(Names(tmp.file("drive_c")).empty());
    EXPECT_EQ(RuntimeExit(), 5);
}

// A copy whose worker the kernel holds (a hung network share) cannot stop at
// once. Quit still takes every window away at once, the progress window
// included; the copy's call waits for the worker, without detaching it, and
// once the worker is let go the loop ends with nothing left of the copy.
TEST_F(CopyProgressTest, AfterQuitNoWindowStaysWhileTheWorkerWaitsForTheKernel)
{
    int release[2];
    ASSERT_EQ(pipe2(release, O_CLOEXEC), 0);
    // A read that gets no data until the test writes some; a test that goes
    // wrong gets it back after a while rather than hanging.
    SetFileCopyHoldForTests([fd = release[0]] {
        pollfd ready { fd, POLLIN, 0 };
        if (poll(&ready, 1, 20000) == 1) {
            char byte;
            [[maybe_unused]] const ssize_t got = read(fd, &byte, 1);
        }
    });
    const CopyFromTheLoop copy(main->widget(), source("game.exe", MiB), drive);
    QStringList shownAfterQuit;
    std::atomic<bool> released { false };
    std::thread releaser;
    OnProgressWindow watch([&](QDialog*) {
        Quit(0);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible())
                shownAfterQuit << top->windowTitle();
        }
        releaser = std::thread([&released, fd = release[1]] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            released = true;
            [[maybe_unused]] const ssize_t put = write(fd, "x", 1);
        });
    });
    Watchdog watchdog;

    RuntimeRun();
    const bool releasedWhenTheLoopEnded = released;
    if (releaser.joinable())
        releaser.join();
    close(release[0]);
    close(release[1]);

    EXPECT_FALSE(watchdog.fired);
    EXPECT_TRUE(watch.shown());
    EXPECT_TRUE(shownAfterQuit.isEmpty()) << shownAfterQuit.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(releasedWhenTheLoopEnded);
    EXPECT_TRUE(copy.cancelled);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(Names(tmp.file("drive_c")).empty());
    EXPECT_EQ(RuntimeExit(), 0);
}

// While a copy is waited for, the handler that asked for it has not ended:
// no drop is taken meanwhile.
TEST_F(CopyProgressTest, NoDropIsTakenWhileACopyIsWaitedFor)
{
    Ref<BevelButton> target;
    const Ref<TestWindow> window = MakeWindow([&](TestWindow& w) {
        w.onCreateControls = [&](TestWindow& self) {
            target = MakeControl<BevelButton>(self, "Target",
                { { "Name", std::string("Target") }, { "Left", 10 }, { "Top", 10 }, { "Width", 160 },
                    { "Height", 60 } });
        };
    });
    const Ref<FileType> exe = std::make_shared<FileType>();
    exe->setName("application/exe");
    exe->setExtensions(".exe");
    target->AcceptFileDrop(exe->Operator_Convert());
    WriteFile(tmp.file("other.exe"), "MZ");
    const auto enter = [&] { return DragEnterAccepted(target->widget(), tmp.file("other.exe")); };
    ASSERT_TRUE(enter());

    SetFileCopySpeedLimitForTests(4 * MiB);
    bool acceptedDuring = true;
    QTimer::singleShot(100, window->widget(), [&] {
        acceptedDuring = enter();
        CancelFileCopies();
    });
    EXPECT_THROW(source("game.exe", 16 * MiB)->CopyFileTo(drive), CancelledException);

    EXPECT_FALSE(acceptedDuring);
    EXPECT_TRUE(enter());
}

// Input in a copy's first half second, before its progress window shows,
// is not lost: Escape in the main window cancels the copy without a
// message; Ctrl+Q, File > Quit and the main window's close box (the window
// system's close request) quit at once. Either way the copy leaves nothing.
struct EarlyInput {
    const char* name;
    std::function<void(TestWindow&)> act;
    bool quits;
};

void PrintTo(const EarlyInput& input, std::ostream* out) { *out << input.name; }

class EarlyInputTest : public CopyProgressTest, public ::testing::WithParamInterface<EarlyInput> { };

TEST_P(EarlyInputTest, ActsAtOnce)
{
    SetFileCopySpeedLimitForTests(4 * MiB);
    const Ref<FolderItem> file = source("game.exe", 16 * MiB);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->widget()));
    OnProgressWindow watch([](QDialog*) {});
    QTimer::singleShot(150, main->widget(), [this] { GetParam().act(*main); });

    EXPECT_THROW(file->CopyFileTo(drive), CancelledException);

    EXPECT_FALSE(watch.shown());
    EXPECT_TRUE(Names(tmp.file("drive_c")).empty());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(RuntimeIsQuitting(), GetParam().quits);
    EXPECT_EQ(main->closeCount, GetParam().quits ? 1 : 0);
    EXPECT_EQ(RuntimeExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(BeforeTheProgressWindow, EarlyInputTest,
    ::testing::Values(EarlyInput { "Escape",
                          [](TestWindow& w) { QTest::keyClick(w.widget()->windowHandle(), Qt::Key_Escape); }, false },
        EarlyInput { "CtrlQ",
            [](TestWindow& w) { QTest::keyClick(w.widget()->windowHandle(), Qt::Key_Q, Qt::ControlModifier); }, true },
        EarlyInput { "FileQuit",
            [](TestWindow& w) {
                // The File menu opens from a click on the bar; Quit is chosen in it.
                auto* bar = w.widget()->findChild<QMenuBar*>();
                QTest::mouseClick(w.widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    bar->mapTo(w.widget(), bar->actionGeometry(bar->actions()[0]).center()));
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_TRUE(menu);
                QTest::mouseClick(
                    menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions()[0]).center());
            },
            true },
        EarlyInput { "CloseBox", [](TestWindow& w) { w.widget()->windowHandle()->close(); }, true }),
    [](const ::testing::TestParamInfo<EarlyInput>& param) { return std::string(param.param.name); });

// A click on a control of the main window in a copy's first half second
// reaches nothing, also once the copy is over.
TEST_F(CopyProgressTest, AClickBeforeTheWindowShowsReachesNoControl)
{
    SetFileCopySpeedLimitForTests(16 * MiB);
    const Ref<FolderItem> file = source("game.exe", 4 * MiB);
    QTimer::singleShot(100, main->widget(), [this] { clickRun(); });

    file->CopyFileTo(drive);
    QCoreApplication::processEvents();

    EXPECT_TRUE(main->actionSenders.empty());
    EXPECT_EQ(Names(tmp.file("drive_c")), std::vector<std::string> { "game.exe" });
    clickRun();
    EXPECT_EQ(main->actionSenders.size(), 1u);
}

// A failure from inside the wait, once the progress window shows, stops the
// copy first: no crash, the window is gone, nothing is left, and the failure
// is reported as any other.
TEST_F(CopyProgressTest, AFailureInsideTheWaitStopsTheCopyAndIsReported)
{
    SetFileCopySpeedLimitForTests(4 * MiB);
    const Ref<FolderItem> file = source("game.exe", 16 * MiB);
    copy_progress::setShownHookForTests([] { throw std::bad_alloc(); });

    EXPECT_FALSE(DeliverEvent([&] { file->CopyFileTo(drive); }));
    // Whatever the worker may still have posted finds nothing gone.
    QTest::qWait(100);

    EXPECT_EQ(messages(), std::vector<std::string> { "The program ran out of memory." });
    EXPECT_FALSE(copy_progress::waiting());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_NE(widget->objectName(), QLatin1String(copy_progress::kObjectName));
    EXPECT_TRUE(Names(tmp.file("drive_c")).empty());
}

// Without a window of the program in sight, the progress window has no
// owner and is modal to the whole application; Ctrl+Q quits from it too.
TEST_F(CopyProgressTest, QuitShortcutWorksInAProgressWindowWithoutAnOwner)
{
    main->widget()->hide();
    SetFileCopySpeedLimitForTests(4 * MiB);
    bool ownerless = false;
    OnProgressWindow watch([&](QDialog* window) {
        ownerless = !window->parentWidget() && window->windowModality() == Qt::ApplicationModal;
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    });

    EXPECT_THROW(source("game.exe", 16 * MiB)->CopyFileTo(drive), CancelledException);

    EXPECT_TRUE(watch.shown());
    EXPECT_TRUE(ownerless);
    EXPECT_TRUE(RuntimeIsQuitting());
    EXPECT_TRUE(Names(tmp.file("drive_c")).empty());
    EXPECT_EQ(RuntimeExit(), 0);
}

} // namespace

// A progress window that was minimised comes back in front of its owner, with
// the keys, as soon as the owner is activated: the owner, whose controls take
// nothing meanwhile, is never left alone on the screen.
TEST_F(CopyProgressTest, AMinimisedProgressWindowComesBackWhenItsOwnerIsActivated)
{
    SetFileCopySpeedLimitForTests(4 * MiB);
    const Ref<FolderItem> file = source("game.exe", 16 * MiB);
    bool cameBack = false;
    OnProgressWindow watch([&](QDialog* window) {
        window->showMinimized();
        QTest::qWait(20);
        main->widget()->activateWindow();
        cameBack
            = QTest::qWaitFor([&] { return QApplication::activeWindow() == window && !window->isMinimized(); }, 2000);
        QTest::keyClick(window, Qt::Key_Escape);
    });

    EXPECT_THROW(file->CopyFileTo(drive), CancelledException);

    EXPECT_TRUE(watch.shown());
    EXPECT_TRUE(cameBack);
}
