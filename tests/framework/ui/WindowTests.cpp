/*
 * Tests how windows and controls are built from their stored property sets and how they behave
 * around closing. A window's set determines its content size, title, whether it is fixed and
 * whether it is a dialog, and a menu bar adds to its outer height. A control lands at window
 * coordinates even inside a parent control, and a click reaches the wired handler with its sender.
 * After a window is gone, its controls and methods cope without widgets and further deliveries
 * turn into messages. Further tests cover the implicit window's case-insensitive lookup and how it
 * is cleared on close, and where an exception thrown by a hook ends up.
 */
#include "UiFixture.h"

#include "framework/runtime/Exceptions.h"
#include "framework/ui/ImageWell.h"
#include "framework/ui/MenuItem.h"

#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// Builds a full window set in the stored form; only the frame, size, title, resizeability and
// maximize button vary. Resizeable also drives LiveResize.
std::vector<PropertyEntry> WindowSet(
    int32_t frame, int32_t width, int32_t height, const std::string& title, bool resizeable, bool maximizeButton)
{
    return {
        { "Placement", int32_t(2) },
        { "Width", width },
        { "Height", height },
        { "MinWidth", int32_t(64) },
        { "MinHeight", int32_t(64) },
        { "MaxWidth", int32_t(32000) },
        { "MaxHeight", int32_t(32000) },
        { "Frame", frame },
        { "Composite", true },
        { "HasBackColor", false },
        { "BackColor", Color { 255, 255, 255 } },
        { "Title", title },
        { "Visible", true },
        { "FullScreen", false },
        { "MenuBarVisible", true },
        { "CloseButton", true },
        { "Resizeable", resizeable },
        { "LiveResize", resizeable },
        { "MaximizeButton", maximizeButton },
        { "MinimizeButton", true },
        // The stored sets spell it with a capital D.
        { "MacProcID", int32_t(0) },
    };
}

std::vector<PropertyEntry> ControlSet(
    const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height, const std::string& parent)
{
    // An empty InitialParent puts the control on the window's content widget, and a name puts it
    // inside that control.
    return {
        { "Name", name },
        { "Index", int32_t(INT32_MIN) },
        { "Left", left },
        { "Top", top },
        { "Width", width },
        { "Height", height },
        { "LockLeft", true },
        { "LockTop", true },
        { "LockRight", false },
        { "LockBottom", false },
        { "TabPanelIndex", int32_t(0) },
        { "TabIndex", int32_t(0) },
        { "TabStop", true },
        { "InitialParent", parent },
        { "Visible", true },
        { "HelpTag", std::string() },
        { "AutoDeactivate", true },
        { "Enabled", true },
    };
}

// Builds a bar holding only File with Quit on Cmd+Q, set up field by field on the objects.
Ref<MenuBar> QuitMenuBar()
{
    auto bar = std::make_shared<MenuBar>();
    auto file = std::make_shared<MenuItem>();
    file->setName("FileMenu");
    file->setText("&File");
    file->setKeyboardShortcut("");
    auto quit = std::make_shared<QuitMenuItem>();
    quit->setName("FileQuit");
    quit->setText("&Quit");
    quit->setKeyboardShortcut("Cmd+Q");
    file->Append(quit);
    bar->Append(file);
    return bar;
}

} // namespace

TEST_F(UiTest, WindowTakesContentSizeTitleAndFixednessFromItsSet)
{
    struct Case {
        int32_t frame;
        int32_t width;
        int32_t height;
        const char* title;
        bool resizeable;
        bool withMenuBar;
    };
    // Frame 8 should give a Qt::Dialog window and frame 0 should not. Every case passes false for
    // the maximize button, which the test expects to be absent.
    const Case cases[] = {
        { 0, 202, 238, "Bindlo[z]", false, false },
        { 0, 202, 238, "Bindlo[z]", false, true },
        { 8, 287, 102, "SET NAME FOR EXE", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string(c.withMenuBar ? " with menu bar" : ""));
        Ref<TestWindow> window = MakeWindow([&](TestWindow& w) {
            // The bar is set before the properties, inside the Layout hook, so the content area is
            // sized with the bar already in place.
            w.onLayout = [&](TestWindow& self) {
                if (c.withMenuBar)
                    self.setMenuBar(QuitMenuBar());
                SetProperties(
                    self, EncodePropertySet(WindowSet(c.frame, c.width, c.height, c.title, c.resizeable, false)));
            };
        });
        QWidget* top = window->widget();
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top->isVisible());
        EXPECT_EQ(window->contentWidget()->size(), QSize(c.width, c.height));
        EXPECT_EQ(top->windowTitle().toStdString(), c.title);
        EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(top->windowFlags() & Qt::WindowCloseButtonHint);
        // A fixed window has equal minimum and maximum sizes, and a resizeable one does not.
        EXPECT_EQ(top->minimumSize() == top->maximumSize(), !c.resizeable);
        EXPECT_EQ((top->windowFlags() & Qt::WindowType_Mask) == Qt::Dialog, c.frame == 8);

        // A menu bar sits above the content area and adds to the outer height.
        const QMenuBar* bar = top->findChild<QMenuBar*>();
        const int barHeight = bar ? bar->height() : 0;
        EXPECT_EQ(bar != nullptr, c.withMenuBar);
        EXPECT_EQ(window->contentWidget()->y(), barHeight);
        // With a bar, the outer height is the set's height plus the bar's; for example, 238 plus
        // the bar's height for the Bindlo[z] case.
        EXPECT_EQ(top->height(), c.height + barHeight);
        if (c.withMenuBar) {
            EXPECT_GT(barHeight, 0);
        }
        // Each case closes its window, so the next case begins with no window open.
        window->Close();
    }
}

TEST_F(UiTest, ControlsLandAtTheirWindowCoordinatesAlsoInsideAParent)
{
    Ref<RectControl> well;
    Ref<RectControl> button;
    Ref<TestWindow> window = MakeWindow([&](TestWindow& w) {
        w.onLayout = [](TestWindow& self) {
            SetProperties(self, EncodePropertySet(WindowSet(0, 202, 238, "Bindlo[z]", false, false)));
        };
        w.onCreateControls = [&](TestWindow& self) {
            well = MakeControl<ImageWell>(self, "ImageWell2", ControlSet("ImageWell2", 10, 141, 182, 85, ""));
            // The button's 44,158 is given in window coordinates while its parent is the well at
            // 10,141, so inside the well it sits at 34,17. mapTo checks the window-level position.
            button = MakeControl<BevelButton>(
                self, "BevelButton2", ControlSet("BevelButton2", 44, 158, 114, 22, "ImageWell2"));
        };
    });
    QWidget* content = window->contentWidget();
    EXPECT_EQ(well->widget()->parentWidget(), content);
    EXPECT_EQ(well->widget()->geometry(), QRect(10, 141, 182, 85));
    EXPECT_EQ(button->widget()->parentWidget(), well->widget());
    EXPECT_EQ(button->widget()->size(), QSize(114, 22));
    EXPECT_EQ(button->widget()->mapTo(content, QPoint(0, 0)), QPoint(44, 158));
    EXPECT_TRUE(button->widget()->isVisible());
    // Lookup by name ignores case, and an unknown name yields nullptr.
    EXPECT_EQ(window->ControlByName("bevelbutton2"), button);
    EXPECT_EQ(window->ControlByName("Nothing"), nullptr);
}

TEST_F(UiTest, ClickReachesTheHandlerWithItsSenderUntilTheWindowIsGone)
{
    Ref<BevelButton> button;
    Ref<TestWindow> window = MakeWindow([&](TestWindow& w) {
        w.onCreateControls = [&](TestWindow& self) {
            button = MakeControl<BevelButton>(self, "Run", ControlSet("Run", 10, 10, 100, 22, ""));
            button->setCaption("Run!");
            WireAction(self, *button);
        };
    });
    auto* pushButton = qobject_cast<QPushButton*>(button->widget());
    ASSERT_NE(pushButton, nullptr);
    EXPECT_EQ(pushButton->text(), "Run!");

    QTest::mouseClick(pushButton, Qt::LeftButton);
    ASSERT_EQ(window->actionSenders.size(), 1u);
    EXPECT_EQ(window->actionSenders[0], button.get());

    // The window goes; its button lives on until the loop deletes it.
    const WeakRef<TestWindow> weakWindow = window;
    // Once the window is closed and released, its last Ref is gone, but the button's widget
    // remains until deferred deletion. A click then yields one reported message.
    window->Close();
    window.reset();
    ASSERT_TRUE(weakWindow.expired());
    ASSERT_NE(button->widget(), nullptr);
    pushButton->click();
    EXPECT_EQ(messages().size(), 1u);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(button->widget(), nullptr);
    // The control copes without its widget.
    button->setCaption("Later");
    button->setLeft(3);
    // After the widget is gone, setters do nothing visible, and delivering Action returns false
    // and adds a second message.
    EXPECT_FALSE(button->deliverEvent(BevelButton::ActionEvent));
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(UiTest, ClosedWindowIsNoLongerTheImplicitInstance)
{
    // Works like a class's accessor: it reuses the implicit window if there is one, otherwise it
    // creates and constructs a new one, and Event_Open then runs once.
    const auto accessor = [] {
        Ref<Window> window = GetImplicitWindow("TestWindow.TestWindow");
        if (!window) {
            window = RuntimeCheckCast<Window>(RuntimeNewObject(TestWindow::Lookup()));
            window->Constructor();
        }
        return RuntimeCheckCast<TestWindow>(window);
    };
    const Ref<TestWindow> first = accessor();
    EXPECT_EQ(accessor(), first);
    // The implicit-window name is matched regardless of case.
    EXPECT_EQ(GetImplicitWindow("testwindow.TESTWINDOW"), first);
    EXPECT_EQ(first->openCount, 1);

    first->Close();
    // A second Close on a closed window runs no second Close event.
    first->Close();
    EXPECT_EQ(first->closeCount, 1);
    EXPECT_FALSE(first->isOpen());
    EXPECT_EQ(GetImplicitWindow("TestWindow.TestWindow"), nullptr);

    // The close box takes the same path.
    const Ref<TestWindow> second = accessor();
    EXPECT_NE(second, first);
    // Closing the top widget directly runs Event_Close once and clears the implicit window, just
    // as Close does.
    second->widget()->close();
    EXPECT_EQ(second->closeCount, 1);
    EXPECT_EQ(GetImplicitWindow("TestWindow.TestWindow"), nullptr);
    EXPECT_TRUE(OpenWindows().empty());

    // Every method copes with a window whose widgets are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    first->Show();
    first->setTitle("Gone");
    first->setWidth(10);
    first->setVisible(true);
    EXPECT_EQ(first->widget(), nullptr);
}

TEST_F(UiTest, FailureInAHookPassesToTheCallerAndInAnOpenHandlerIsReported)
{
    // An exception from CreateControls leaves MakeWindow unchanged, opens no window and shows no
    // message. An exception from Event_Open is instead reported as a single message, and the
    // window stays open.
    EXPECT_THROW(MakeWindow([](TestWindow& w) {
        w.onCreateControls = [](TestWindow&) { RaiseNilObjectException("the folder “/nowhere/exes”"); };
    }),
        NilObjectException);
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_TRUE(messages().empty());

    const Ref<TestWindow> window = MakeWindow(
        [](TestWindow& w) { w.onOpen = [](TestWindow&) { RaiseNilObjectException("the folder “/nowhere/exes”"); }; });
    EXPECT_TRUE(window->isOpen());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("/nowhere/exes"), std::string::npos);
}
