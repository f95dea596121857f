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
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <dirent.h>
#include <filesystem>
#include <functional>
#include <memory>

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
        main = MakeWindow([](TestWindow& w) {
            w.setTitle("Main");
            w.setWidth(240);
            w.setHeight(200);
        });
    }
    void TearDown() override
    {
        SetFileCopySpeedLimitForTests(0);
        UiTest::TearDown();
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

// A copy that lasts shows the window after about half a second, modal to the
// main window, with the file's name, how far it is and the time left; the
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
    bool modalToMain = false;
    int paintsWhenShown = -1;
    OnProgressWindow watch([&](QDialog* window) {
        title = window->windowTitle();
        for (QLabel* label : window->findChildren<QLabel*>())
            labels += label->text() + '\n';
        modalToMain = window->windowModality() == Qt::WindowModal && window->parentWidget() == main->widget();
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
    EXPECT_EQ(title, QStringLiteral("Copying \u201Cgame.exe\u201D"));
    EXPECT_TRUE(labels.contains(QStringLiteral("Copying \u201Cgame.exe\u201D into drive_c"))) << labels.toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral(" of 16.0 MiB"))) << labels.toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral(" left"))) << labels.toStdString();
    EXPECT_TRUE(modalToMain);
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
    const auto enter = [&] {
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(QString::fromStdString(tmp.file("other.exe"))) });
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target->widget(), &event);
        return event.isAccepted();
    };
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

} // namespace
