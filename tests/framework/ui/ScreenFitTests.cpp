// Message boxes and the copy's progress window on the smallest screen the
// program is made for (1024×768, given to the offscreen platform by the test
// set-up): long paths and names wrap or shorten so that each window, its
// whole text and its button stay on the screen.

#include "UiFixture.h"

#include "framework/files/FileCopy.h"
#include "framework/files/FolderItem.h"
#include "framework/runtime/Exceptions.h"
#include "framework/text/Text.h"
#include "support/ProgressWindowWatch.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>

namespace {

class ScreenFitTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // On a larger screen these checks would prove little.
        ASSERT_LE(screen.width(), 1024);
        ASSERT_LE(screen.height(), 768) << "run through CTest, which gives the offscreen platform a 1024×768 screen";
    }
};

// How a real message box laid out a text, read while it was open.
struct BoxLayout {
    bool seen = false;
    QRect screen;
    QRect frame;
    QRect button;
    QRect label;
    QString shownText;
    bool labelHoldsItsText = false;
    bool okClosed = false;
};

// The label that shows `text`, or none.
QLabel* LabelShowing(QWidget* window, const QString& text)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisible())
            return label;
    }
    return nullptr;
}

// Whether the label's area can hold its whole text and its own measure
// asks for no more than it was given: nothing of it is cut off.
bool HoldsItsText(const QLabel* label)
{
    const QFontMetrics metrics(label->font());
    const int lines = label->height() / metrics.lineSpacing();
    const bool roomy = qint64(lines) * label->width() >= metrics.horizontalAdvance(label->text());
    const bool hinted = label->sizeHint().width() <= label->width()
        && (label->hasHeightForWidth() ? label->heightForWidth(label->width()) : label->sizeHint().height())
            <= label->height();
    return roomy && hinted;
}

// Shows `text` in the real message box, measures it and presses its OK
// button with the mouse.
BoxLayout ShowRealMessageBox(const std::string& text)
{
    BoxLayout layout;
    const MsgBoxPresenter collector = SetMsgBoxPresenter({});
    QTimer::singleShot(0, [&layout, &text] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        layout.seen = true;
        layout.screen = box->screen()->geometry();
        layout.frame = box->frameGeometry();
        if (QLabel* label = LabelShowing(box, QString::fromStdString(text))) {
            layout.label = QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
            layout.shownText = label->text();
            layout.labelHoldsItsText = HoldsItsText(label);
        }
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
            if (button->text().remove('&') == QLatin1String("OK")) {
                layout.button = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
                QTest::mouseClick(button, Qt::LeftButton);
                layout.okClosed = !box->isVisible();
            }
        }
        // Never leave the box blocking the test.
        if (box->isVisible())
            box->close();
    });
    MsgBox(text);
    SetMsgBoxPresenter(collector);
    return layout;
}

std::string DeepPath()
{
    // Folders named by numbers give the line no place to break at their
    // slashes.
    std::string path = "/home/player/games";
    for (int depth = 0; depth < 38; ++depth)
        path += "/" + std::to_string(20240 + depth);
    return path + "/game.exe";
}

TEST_F(ScreenFitTest, AMessageWithALongPathFitsTheScreenWhole)
{
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        { "a folder of 100 W", "/home/player/" + std::string(100, 'W') + "/game.exe" },
        { "a path 38 folders deep", DeepPath() },
        { "a short name", "/home/player/game.exe" },
        // About as long as a path can be: no box holds it, so it scrolls.
        { "38 folders of 100 letters",
            [] {
                std::string path;
                for (int depth = 0; depth < 38; ++depth)
                    path += "/" + std::string(100, char('A' + depth % 26));
                return path;
            }() },
        { "both", "/home/" + std::string(100, 'W') + DeepPath() + "/" + std::string(100, 'M') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text
            = "Could not read " + QuotedName(c.path) + " (the file being copied): Permission denied.";

        const BoxLayout box = ShowRealMessageBox(text);

        ASSERT_TRUE(box.seen);
        EXPECT_TRUE(box.screen.contains(box.frame)) << "frame " << box.frame.x() << "," << box.frame.y() << " "
                                                    << box.frame.width() << "×" << box.frame.height();
        EXPECT_EQ(box.shownText, QString::fromStdString(text)) << "the box does not show the text as it was given";
        EXPECT_TRUE(box.labelHoldsItsText) << "label " << box.label.width() << "×" << box.label.height();
        EXPECT_TRUE(box.frame.contains(box.label));
        EXPECT_TRUE(box.screen.contains(box.button));
        EXPECT_TRUE(box.okClosed);
    }
}

// The box waits for its answer: it is modal and carries no menu shortcut,
// so Ctrl+Q pressed in it does not quit.
TEST_F(ScreenFitTest, TheQuitShortcutWaitsWhileAMessageBoxIsOpen)
{
    const auto app = std::make_shared<Application>();
    app->setMenuBar(StandardBar());
    RuntimeRegisterAppObject(app);
    const Ref<TestWindow> main = MakeWindow([&](TestWindow& w) {
        w.setMenuBar(app->MenuBar());
        w.onClose = [](TestWindow&) { Quit(0); };
    });
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        QTest::keyClick(box->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        stillOpen = box->isVisible();
        box->close();
    });
    const MsgBoxPresenter collector = SetMsgBoxPresenter({});
    MsgBox("Select executable!");
    SetMsgBoxPresenter(collector);

    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(RuntimeIsQuitting());
    EXPECT_EQ(main->closeCount, 0);
}

// A name far too long for the progress window is shortened in its middle;
// the line keeps where the copy goes, and the window stays on the screen.
TEST_F(ScreenFitTest, TheProgressWindowShortensALongNameAndKeepsItsLine)
{
    TempDir tmp;
    std::filesystem::create_directories(tmp.file("drive_c"));
    const std::string name = "Begin" + std::string(238, 'W') + "End.exe";
    ASSERT_EQ(name.size(), 250u);
    WriteFile(tmp.file(name), std::string(16 << 20, 'x'));
    SetFileCopySpeedLimitForTests(4 << 20);
    const Ref<TestWindow> main = MakeWindow([](TestWindow& w) {
        w.setWidth(240);
        w.setHeight(200);
    });
    main->Show();

    QString line;
    QRect screen, frame;
    bool holdsItsText = false;
    OnProgressWindow watch([&](QDialog* window) {
        screen = window->screen()->geometry();
        frame = window->frameGeometry();
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().startsWith(QLatin1String("Copying "))) {
                line = label->text();
                holdsItsText = HoldsItsText(label) && window->rect().contains(label->geometry());
            }
        }
        QTest::keyClick(window, Qt::Key_Escape);
    });

    EXPECT_THROW(FolderItem::FromPath(tmp.file(name))->CopyFileTo(FolderItem::FromPath(tmp.file("drive_c"))),
        CancelledException);
    SetFileCopySpeedLimitForTests(0);

    ASSERT_TRUE(watch.shown());
    EXPECT_TRUE(line.startsWith(QStringLiteral("Copying \u201CBeginWW"))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("WWEnd.exe\u201D into drive_c"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QChar(0x2026))) << line.toStdString();
    EXPECT_TRUE(holdsItsText) << line.toStdString();
    EXPECT_TRUE(screen.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "×"
                                        << frame.height();
}

} // namespace
