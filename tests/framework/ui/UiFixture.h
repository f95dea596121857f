/*
 * Shared scaffolding for the UI tests. TestWindow takes its construction hooks from std::function
 * members and records each Open, Close, action and drop that reaches it. MakeWindow sets those
 * hooks before Constructor runs, and MakeControl and the Wire helpers build and connect controls
 * the way the program does. StandardBar builds a menu bar, Watchdog ends a hung event loop with
 * status 99, and UiTest starts and ends the runtime around each test while collecting message-box
 * text into messages().
 */
#pragma once

#include "framework/properties/PropertySet.h"
#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/EventWiring.h"
#include "framework/ui/Application.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/MenuItem.h"
#include "framework/ui/MsgBox.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Window.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A window whose hooks and events the test gives, and whose handlers record
// what reached them.
class TestWindow : public Window {
public:
    // The record is registered under "TestWindow.TestWindow" on top of Window's record, and the
    // tests look the implicit window up by that name.
    static const ClassRecord& Lookup()
    {
        return RuntimeClassRecordFor<TestWindow>("TestWindow.TestWindow", Window::Lookup());
    }

    // Every hook is empty by default and each override checks it before calling, so a test sets
    // only the hooks it needs. They must be set before Constructor, which is why MakeWindow runs
    // prepare first.
    std::function<void(TestWindow&)> onLayout;
    std::function<void(TestWindow&)> onCreateControls;
    std::function<void(TestWindow&)> onOpen;
    std::function<void(TestWindow&)> onClose;
    std::function<void()> onAction;

    // These counters let a test prove an event ran exactly once; closing a window twice still
    // leaves closeCount at 1.
    int openCount = 0;
    int closeCount = 0;
    // The senders are raw pointers used only to compare against Ref::get(); this vector does not
    // keep the controls alive.
    std::vector<const EventSource*> actionSenders;
    // drops and dropActions grow together, one entry each per DropObject, so equal indexes belong
    // to the same drop.
    std::vector<std::vector<std::string>> drops;
    std::vector<int32_t> dropActions;

    // The sender is recorded before onAction runs, so the hook already sees it in actionSenders.
    void Button_Action(BevelButton& sender)
    {
        actionSenders.push_back(&sender);
        if (onAction)
            onAction();
    }
    void Push_Action(PushButton& sender)
    {
        actionSenders.push_back(&sender);
        if (onAction)
            onAction();
    }
    void Popup_Change(PopupMenu& sender) { actionSenders.push_back(&sender); }
    void Target_DropObject(BevelButton&, DragItem& item, int32_t action)
    {
        drops.push_back(item.filePaths());
        dropActions.push_back(action);
    }

    // This uses shared_from_this, so the window must already be owned by a Ref. The Wire helpers
    // pass it as the delegate's target.
    Ref<TestWindow> self() { return std::static_pointer_cast<TestWindow>(shared_from_this()); }

protected:
    void Layout() override
    {
        if (onLayout)
            onLayout(*this);
    }
    void CreateControls() override
    {
        if (onCreateControls)
            onCreateControls(*this);
    }
    void Event_Open() override
    {
        ++openCount;
        if (onOpen)
            onOpen(*this);
    }
    // The count rises before the hook runs, so it also covers a Close whose hook calls Quit or
    // throws.
    void Event_Close() override
    {
        ++closeCount;
        if (onClose)
            onClose(*this);
    }
};

// Makes a control the way the program does: new on behalf of the window,
// constructed, added, then its properties.
template <class C>
Ref<C> MakeControl(Window& window, const std::string& name, const std::vector<PropertyEntry>& properties)
{
    // Properties go in last, after AddControl. In the window tests, a button's InitialParent names
    // a control that was added before it.
    Ref<C> control = RuntimeCheckCast<C>(window.New(C::Lookup()));
    control->Constructor();
    window.AddControl(name, control);
    SetProperties(*control, EncodePropertySet(properties));
    return control;
}

inline void WireAction(TestWindow& window, BevelButton& button)
{
    // Connects the button's Action event to Button_Action on this window through window.self().
    RuntimeAddEventHandler(button, BevelButton::ActionEvent, &AddHandlerStub<17>,
        RuntimeCreateDelegate(&InvokeWithSender<BevelButton>, MethodHandler(&TestWindow::Button_Action), window.self(),
            "( BevelButton )", 1));
}

inline void WireDrop(TestWindow& window, BevelButton& button)
{
    // Connects DropObject to Target_DropObject, which receives the DragItem and the Int32 action.
    RuntimeAddEventHandler(button, RectControl::DropObjectEvent, &AddHandlerStub<6>,
        RuntimeCreateDelegate(&InvokeWithSenderDragItemInt32<BevelButton>,
            MethodHandler(&TestWindow::Target_DropObject), window.self(), "( BevelButton, DragItem, Int32 )", 1));
}

// Fills in the given item, such as a QuitMenuItem, or a new plain MenuItem. std::nullopt leaves
// the shortcut untouched, while "" sets an empty one.
inline Ref<MenuItem> Item(
    const char* name, const char* text, std::optional<const char*> shortcut, Ref<MenuItem> item = nullptr)
{
    if (!item)
        item = std::make_shared<MenuItem>();
    item->setName(name);
    item->setAutoEnable(true);
    item->setText(text);
    if (shortcut)
        item->setKeyboardShortcut(*shortcut);
    return item;
}

// A menu bar as the program has: File (Quit, Cmd+Q) and a short Edit menu.
inline Ref<MenuBar> StandardBar()
{
    auto bar = std::make_shared<MenuBar>();
    auto file = Item("FileMenu", "&File", "");
    file->Append(Item("FileQuit", "&Quit", "Cmd+Q", std::make_shared<QuitMenuItem>()));
    bar->Append(file);
    auto edit = Item("EditMenu", "&Edit", "");
    edit->Append(Item("EditUndo", "&Undo", "Cmd+Z"));
    edit->Append(Item("UntitledMenu1", "-", std::nullopt));
    edit->Append(Item("EditCopy", "&Copy", "Cmd+C"));
    edit->Append(Item("EditClear", "&Delete", ""));
    edit->Append(Item("UntitledMenu0", "-", std::nullopt));
    edit->Append(Item("EditSelectAll", "Select &All", "Cmd+A"));
    bar->Append(edit);
    return bar;
}

// Whether `widget` takes a drag of the file at `path` when it enters.
inline bool DragEnterAccepted(QWidget* widget, const std::string& path)
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QString::fromStdString(path)) });
    // The event is sent synchronously, so whether it was accepted can be read as soon as sendEvent
    // returns.
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// Builds a window as a class's accessor does, with the hooks set first.
inline Ref<TestWindow> MakeWindow(const std::function<void(TestWindow&)>& prepare)
{
    Ref<TestWindow> window = RuntimeCheckCast<TestWindow>(RuntimeNewObject(TestWindow::Lookup()));
    prepare(*window);
    window->Constructor();
    return window;
}

// Ends a loop that would otherwise hang the test run, so that the test fails
// instead.
class Watchdog {
public:
    // A single ten-second shot sets fired and ends the running loop with 99. The timer is a
    // member, so it stops when the Watchdog goes out of scope.
    Watchdog()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            fired = true;
            QCoreApplication::exit(99);
        });
        m_timer.start(10000);
    }
    bool fired = false;

private:
    QTimer m_timer;
};

// Each test starts the runtime on the test program's QApplication and ends
// it, and collects the message boxes instead of showing them.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are static so that every SetUp passes the same storage and it outlives the call.
        static int argc = 1;
        static char name[] = "ui_tests";
        static char* argv[] = { name, nullptr };
        RuntimeInit(argc, argv);
        // The presenter captures this fixture. TearDown puts the previous presenter back before
        // the fixture is destroyed.
        m_previousPresenter = SetMsgBoxPresenter([this](const std::string& text) { m_messages.push_back(text); });
    }

    void TearDown() override
    {
        RuntimeExit();
        SetMsgBoxPresenter(m_previousPresenter);
        // Flushes widgets queued for deferred deletion, so none carry over into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    const std::vector<std::string>& messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
    MsgBoxPresenter m_previousPresenter;
};
