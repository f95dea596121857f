#include "UiFixture.h"

#include "framework/files/FileType.h"
#include "framework/runtime/Exceptions.h"
#include "framework/ui/MenuItem.h"
#include "framework/ui/TextField.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

class CountingApp : public Application {
public:
    int opens = 0;
    void Event_Open() override { ++opens; }
};

QAction* ActionNamed(QWidget* window, const char* text)
{
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->text() == QLatin1String(text))
            return action;
    }
    return nullptr;
}

} // namespace

TEST_F(UiTest, QuitFromACloseHandlerEndsTheLoopOnceAndClosesEachWindowOnce)
{
    const auto app = std::make_shared<CountingApp>();
    RuntimeRegisterAppObject(app);
    const Ref<TestWindow> main = MakeWindow([](TestWindow& w) { w.onClose = [](TestWindow&) { Quit(0); }; });
    const Ref<TestWindow> dialog = MakeWindow([](TestWindow& w) {
        SetProperties(w, EncodePropertySet({ { "Frame", int32_t(8) }, { "Placement", int32_t(3) } }));
        // Quitting again while quitting does nothing more.
        w.onClose = [](TestWindow&) { Quit(5); };
    });

    Watchdog watchdog;
    QTimer::singleShot(0, main->widget(), [&] { main->widget()->close(); });
    RuntimeRun();

    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(app->opens, 1);
    EXPECT_EQ(main->closeCount, 1);
    EXPECT_EQ(dialog->closeCount, 1);
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_TRUE(RuntimeIsQuitting());

    // The loop is not entered again, and the first code stands.
    RuntimeRun();
    EXPECT_EQ(app->opens, 1);
    EXPECT_EQ(RuntimeExit(), 0);
    EXPECT_FALSE(RuntimeIsQuitting());
    EXPECT_EQ(GetAppObject(), nullptr);
}

TEST_F(UiTest, FailureInAHandlerShowsOneMessageAndTheLoopGoesOn)
{
    Ref<BevelButton> button;
    int clicks = 0;
    const Ref<TestWindow> window = MakeWindow([&](TestWindow& w) {
        w.onCreateControls = [&](TestWindow& self) {
            button = MakeControl<BevelButton>(self, "Run", { { "Width", int32_t(100) } });
            WireAction(self, *button);
        };
        w.onAction = [&] {
            if (++clicks == 1)
                throw IOException("Could not write the file “/wrapper/info.plist”: no space left.");
        };
    });

    Watchdog watchdog;
    auto* pushButton = qobject_cast<QPushButton*>(button->widget());
    QTimer::singleShot(0, pushButton, [&] { QTest::mouseClick(pushButton, Qt::LeftButton); });
    QTimer::singleShot(10, pushButton, [&] { QTest::mouseClick(pushButton, Qt::LeftButton); });
    QTimer::singleShot(20, pushButton, [] { Quit(7); });
    RuntimeRun();

    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("/wrapper/info.plist"), std::string::npos);
    EXPECT_EQ(RuntimeExit(), 7);
}

// A quit that comes while a message box is open (its shortcut, a signal from
// the session) ends the handler that showed the box: it must not go on to
// act as if the user had read the message. A box shown while quitting is
// shown and the handler goes on.
TEST_F(UiTest, QuitWhileAMessageBoxIsOpenEndsTheHandlerWithoutAWord)
{
    Ref<BevelButton> button;
    bool wentOn = false;
    const Ref<TestWindow> window = MakeWindow([&](TestWindow& w) {
        w.onCreateControls = [&](TestWindow& self) {
            button = MakeControl<BevelButton>(self, "Run", { { "Width", int32_t(100) } });
            WireAction(self, *button);
        };
        w.onAction = [&] {
            MsgBox("Error setting the app\u00b4s executable information!");
            wentOn = true;
        };
        w.onClose = [](TestWindow&) { MsgBox("Shown while quitting."); };
    });
    std::vector<std::string> shown;
    const MsgBoxPresenter previous = SetMsgBoxPresenter([&](const std::string& text) {
        shown.push_back(text);
        if (shown.size() == 1)
            Quit(0);
    });

    Watchdog watchdog;
    auto* pushButton = qobject_cast<QPushButton*>(button->widget());
    QTimer::singleShot(0, pushButton, [&] { QTest::mouseClick(pushButton, Qt::LeftButton); });
    RuntimeRun();
    SetMsgBoxPresenter(previous);

    EXPECT_FALSE(watchdog.fired);
    EXPECT_FALSE(wentOn);
    EXPECT_EQ(shown,
        (std::vector<std::string> { "Error setting the app\u00b4s executable information!", "Shown while quitting." }));
    EXPECT_EQ(RuntimeExit(), 0);
}

TEST_F(UiTest, UnhandledExceptionReportsAndExitsWithOne)
{
    Quit(0);
    UnhandledException(NilObjectException("the folder “/app/Resources”"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Could not find the folder “/app/Resources”.");
    EXPECT_EQ(RuntimeExit(), 1);
    EXPECT_EQ(RuntimeExit(), 0);
}

TEST_F(UiTest, MenuBarKeepsAccessKeysSeparatorsAndPlatformShortcuts)
{
    const Ref<TestWindow> window = MakeWindow([](TestWindow& w) { w.setMenuBar(StandardBar()); });
    QWidget* top = window->widget();
    const QMenuBar* bar = top->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "&File");
    const QMenu* edit = bar->actions()[1]->menu();
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(edit->actions().size(), 6);
    EXPECT_TRUE(edit->actions()[1]->isSeparator());
    EXPECT_TRUE(edit->actions()[4]->isSeparator());

    QAction* quit = ActionNamed(top, "&Quit");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(ActionNamed(top, "&Delete")->shortcut().isEmpty());
    EXPECT_EQ(ActionNamed(top, "Select &All")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));

    // Choosing Quit quits through the framework's quit item.
    quit->trigger();
    EXPECT_TRUE(RuntimeIsQuitting());
    EXPECT_EQ(window->closeCount, 1);
    EXPECT_TRUE(messages().empty());
}

TEST_F(UiTest, StandardEditItemsActOnTheFocusedFieldOnly)
{
    Ref<TextField> field;
    const Ref<TestWindow> window = MakeWindow([&](TestWindow& w) {
        w.setMenuBar(StandardBar());
        w.onCreateControls = [&](TestWindow& self) {
            field = MakeControl<TextField>(self, "dataname", { { "Text", std::string("game") } });
        };
    });
    const Ref<MenuItem> bar = window->MenuBar();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));

    field->widget()->clearFocus();
    EXPECT_FALSE(MenuItem::standardEditItemEnabled("EditSelectAll"));
    EXPECT_TRUE(MenuItem::standardEditItemEnabled("FileQuit"));

    field->widget()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field->widget());
    EXPECT_TRUE(MenuItem::standardEditItemEnabled("EditSelectAll"));
    EXPECT_FALSE(MenuItem::standardEditItemEnabled("EditCopy"));
    bar->Lookup("EditSelectAll")->Event_Action();
    EXPECT_TRUE(MenuItem::standardEditItemEnabled("EditCopy"));
    bar->Lookup("EditClear")->Event_Action();
    EXPECT_EQ(field->Text(), "");
    EXPECT_TRUE(MenuItem::standardEditItemEnabled("EditUndo"));
}

// The shortcuts of the application's menu bar as a window without a bar of
// its own carries them.
QList<QKeySequence> CarriedShortcuts(QWidget* top)
{
    QList<QKeySequence> shortcuts;
    for (const QAction* action : top->actions())
        shortcuts.append(action->shortcut());
    return shortcuts;
}

TEST_F(UiTest, SheetBlocksItsOwnerAndKeepsTheEditKeysForItsField)
{
    const auto app = std::make_shared<Application>();
    app->setMenuBar(StandardBar());
    RuntimeRegisterAppObject(app);
    const Ref<TestWindow> main = MakeWindow([&](TestWindow& w) { w.setMenuBar(app->MenuBar()); });
    Ref<TextField> field;
    const Ref<TestWindow> sheet = MakeWindow([&](TestWindow& w) {
        SetProperties(w, EncodePropertySet({ { "Frame", int32_t(8) } }));
        w.onCreateControls = [&](TestWindow& self) {
            field = MakeControl<TextField>(self, "dataname", { { "Text", std::string("game") } });
        };
    });
    QWidget* top = sheet->widget();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));

    EXPECT_EQ(top->windowHandle()->transientParent(), main->widget()->windowHandle());
    EXPECT_EQ(top->findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(CarriedShortcuts(top), QList<QKeySequence> { QKeySequence(Qt::CTRL | Qt::Key_Q) });

    // Select All and Cut are the field's own editing, not menu items.
    field->widget()->setFocus();
    QTest::keyClick(top->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(top->windowHandle(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), "");
    QTest::keyClick(top->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), "game");
    EXPECT_FALSE(RuntimeIsQuitting());
}

TEST_F(UiTest, QuitShortcutQuitsFromAPlainDialogModalToTheMainWindow)
{
    const auto app = std::make_shared<Application>();
    app->setMenuBar(StandardBar());
    RuntimeRegisterAppObject(app);
    const Ref<TestWindow> main = MakeWindow([&](TestWindow& w) { w.setMenuBar(app->MenuBar()); });
    const Ref<TestWindow> sheet = MakeWindow([](TestWindow& w) {
        SetProperties(w, EncodePropertySet({ { "Frame", int32_t(8) } }));
    });
    // A dialog of Qt's own, as a progress window would be: no framework
    // window, no menu bar, modal to the main window.
    QDialog progress;
    progress.setWindowModality(Qt::WindowModal);
    progress.winId();
    progress.windowHandle()->setTransientParent(main->widget()->windowHandle());
    progress.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&progress));

    QTest::keyClick(progress.windowHandle(), Qt::Key_Q, Qt::ControlModifier);

    EXPECT_TRUE(RuntimeIsQuitting());
    EXPECT_EQ(sheet->closeCount, 1);
    EXPECT_EQ(main->closeCount, 1);
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_EQ(RuntimeExit(), 0);
}

// Beside a sheet, the owner's controls take no click and no drop, and
// activating the owner hands the keys to the sheet; the owner's menus still
// open, and File > Quit chosen there quits, closing the sheet first.
TEST_F(UiTest, BesideASheetTheOwnersMenusWorkButNotItsControls)
{
    const auto app = std::make_shared<Application>();
    app->setMenuBar(StandardBar());
    RuntimeRegisterAppObject(app);
    TempDir tmp;
    WriteFile(tmp.file("game.exe"), "MZ");
    const Ref<FileType> exe = std::make_shared<FileType>();
    exe->setName("application/exe");
    exe->setExtensions(".exe");
    Ref<BevelButton> target;
    const Ref<TestWindow> main = MakeWindow([&](TestWindow& w) {
        w.setMenuBar(app->MenuBar());
        w.onCreateControls = [&](TestWindow& self) {
            target = MakeControl<BevelButton>(self, "Target", { { "Width", 100 }, { "Height", 40 } });
            WireAction(self, *target);
        };
    });
    target->AcceptFileDrop(exe->Operator_Convert());
    QWidget* top = main->widget();
    const auto clickTarget = [&] {
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
            target->widget()->mapTo(top, target->widget()->rect().center()));
    };
    const auto dragEnterAccepted = [&] { return DragEnterAccepted(target->widget(), tmp.file("game.exe")); };
    ASSERT_TRUE(dragEnterAccepted());

    const Ref<TestWindow> sheet = MakeWindow([](TestWindow& w) {
        SetProperties(w, EncodePropertySet({ { "Frame", int32_t(8) } }));
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->widget()));

    clickTarget();
    EXPECT_TRUE(main->actionSenders.empty());
    EXPECT_FALSE(dragEnterAccepted());
    top->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(sheet->widget()));

    auto* bar = top->findChild<QMenuBar*>();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
        bar->mapTo(top, bar->actionGeometry(bar->actions()[0]).center()));
    auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title(), "&File");
    QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->actionGeometry(file->actions()[0]).center());

    EXPECT_TRUE(RuntimeIsQuitting());
    EXPECT_EQ(sheet->closeCount, 1);
    EXPECT_EQ(main->closeCount, 1);
}

// The window system's close request for the owner (its close box) runs the
// owner's Close event while a sheet is open; here that quits, as the main
// window's does. Once the sheet has closed, the owner's controls work again.
TEST_F(UiTest, TheOwnersCloseBoxWorksBesideASheet)
{
    Ref<BevelButton> button;
    const Ref<TestWindow> main = MakeWindow([&](TestWindow& w) {
        w.onCreateControls = [&](TestWindow& self) {
            button = MakeControl<BevelButton>(self, "Run", { { "Width", 100 }, { "Height", 40 } });
            WireAction(self, *button);
        };
        w.onClose = [](TestWindow&) { Quit(0); };
    });
    const auto makeSheet = [] {
        return MakeWindow([](TestWindow& w) { SetProperties(w, EncodePropertySet({ { "Frame", int32_t(8) } })); });
    };
    QWidget* top = main->widget();
    const auto clickButton = [&] {
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
            button->widget()->mapTo(top, button->widget()->rect().center()));
    };

    makeSheet()->Close();
    clickButton();
    EXPECT_EQ(main->actionSenders.size(), 1u);

    const Ref<TestWindow> sheet = makeSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->widget()));
    top->windowHandle()->close();

    EXPECT_EQ(main->closeCount, 1);
    EXPECT_EQ(sheet->closeCount, 1);
    EXPECT_TRUE(RuntimeIsQuitting());
    EXPECT_EQ(RuntimeExit(), 0);
}

// A sheet that was minimised never leaves its owner dead behind it: whatever
// road the user takes to the owner (activating it, a click on its content,
// one of its menus closing), the sheet comes back in front and takes the
// keys. The menu road also stands for a sheet that was not minimised: once
// the owner's menu closes, the keys go back to the sheet.
TEST_F(UiTest, AMinimisedSheetComesBackWithTheKeysOnEveryRoadToItsOwner)
{
    const auto app = std::make_shared<Application>();
    app->setMenuBar(StandardBar());
    RuntimeRegisterAppObject(app);
    const Ref<TestWindow> main = MakeWindow([&](TestWindow& w) { w.setMenuBar(app->MenuBar()); });
    QWidget* top = main->widget();
    auto* bar = top->findChild<QMenuBar*>();
    ASSERT_TRUE(bar);
    QWidget elsewhere;
    elsewhere.setGeometry(600, 0, 100, 100);
    elsewhere.show();

    const auto activateOwner = [&] { top->activateWindow(); };
    const auto clickContent = [&] {
        QWidget* content = main->contentWidget();
        QTest::mouseClick(
            top->windowHandle(), Qt::LeftButton, Qt::NoModifier, content->mapTo(top, content->rect().center()));
    };
    const auto closeOwnersMenu = [&] {
        // The window system activates the owner as its menu is clicked, so
        // the menu opens before the owner's activation has settled; the keys
        // stay with the menu while it is open.
        QApplication::setActiveWindow(top);
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
            bar->mapTo(top, bar->actionGeometry(bar->actions()[0]).center()));
        auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(file);
        QTest::qWait(20);
        ASSERT_EQ(QApplication::activePopupWidget(), file);
        ASSERT_EQ(QApplication::activeWindow(), top);
        QTest::keyClick(file, Qt::Key_Escape);
    };
    const struct {
        const char* name;
        bool minimised;
        std::function<void()> take;
    } roads[] = {
        { "owner activated", true, activateOwner },
        { "click on the owner's content", true, clickContent },
        { "owner's menu closed", true, closeOwnersMenu },
        { "owner's menu closed, sheet in view", false, closeOwnersMenu },
    };
    for (const auto& road : roads) {
        const std::string name = road.name;
        const bool minimised = road.minimised;
        Ref<TextField> field;
        const Ref<TestWindow> sheet = MakeWindow([&](TestWindow& w) {
            SetProperties(w, EncodePropertySet({ { "Frame", int32_t(8) } }));
            w.onCreateControls = [&](TestWindow& self) { field = MakeControl<TextField>(self, "dataname", {}); };
        });
        QWidget* sheetTop = sheet->widget();
        field->widget()->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheetTop)) << name;
        if (minimised) {
            // Minimised, the sheet is no longer the active window: another
            // program's window is.
            sheetTop->showMinimized();
            elsewhere.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &elsewhere; })) << name;
            ASSERT_TRUE(sheetTop->isMinimized()) << name;
        }

        road.take();

        // A sheet counts as active for Qt's window while its owner is; the
        // application's active window is the one that takes the keys.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activeWindow() == sheetTop && !sheetTop->isMinimized(); }, 2000))
            << name;
        if (QWindow* keys = QGuiApplication::focusWindow())
            QTest::keyClick(keys, Qt::Key_A);
        EXPECT_EQ(field->Text(), "a") << name;
        sheet->Close();
    }
}
