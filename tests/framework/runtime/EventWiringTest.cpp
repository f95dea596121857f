/*
 * Tests how an event source's handler table is filled and fired. RuntimeCreateDelegate bundles an
 * invoker that unpacks the event arguments, a method handler, a target object, a signature text
 * and a kind. RuntimeAddEventHandler installs that delegate on a control under an event number,
 * together with an add stub. raiseEvent then calls the target's method with the control as sender.
 * The tests cover a kind of 1 that holds its target only weakly, a kind of 0 that keeps it alive,
 * replacement, refusal of incomplete parts, events with no handler, and a handler that releases
 * its own control.
 */
#include "framework/runtime/EventWiring.h"

#include "framework/ui/DragItem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both are bare EventSource classes; OtherButton is never wired, so raising an event on it shows
// that handlers installed on one control do not reach another.
class TestButton : public EventSource { };
class OtherButton : public EventSource { };

// Stands for a window: the delegates' target, whose methods are the handlers.
class TestWindow : public Object {
public:
    TestWindow() = default;

    // The handler for event 17 counts its calls and remembers the sender, so a test can tell which
    // of two wired buttons fired.
    void clicked(TestButton& sender)
    {
        ++clicks;
        lastSender = &sender;
    }
    // The handler for event 6 stores the item's address and the action as they arrive, so the test
    // can compare them with what it passed.
    void dropped(TestButton& sender, DragItem& item, int32_t action)
    {
        lastSender = &sender;
        lastItem = &item;
        lastAction = action;
    }

    int clicks = 0;
    TestButton* lastSender = nullptr;
    DragItem* lastItem = nullptr;
    int32_t lastAction = 0;
};

// Uses 17 as the event number and as the AddHandlerStub argument. The kind defaults to 1, which in
// these tests leaves the window free to be destroyed; a kind of 0 keeps it alive.
void wireClick(TestButton& button, const Ref<TestWindow>& window, int kind = 1)
{
    RuntimeAddEventHandler(button, 17, AddHandlerStub<17>,
        RuntimeCreateDelegate(
            InvokeWithSender<TestButton>, MethodHandler(&TestWindow::clicked), window, "( TestButton )", kind));
}

TEST(EventWiring, HandlerRunsWithItsWindowAndSender)
{
    const auto window = std::make_shared<TestWindow>();
    const auto run = std::make_shared<TestButton>();
    const auto remove = std::make_shared<TestButton>();
    wireClick(*run, window);
    wireClick(*remove, window);

    // raiseEvent returns true when a handler ran.
    EXPECT_TRUE(run->raiseEvent(17));
    EXPECT_EQ(window->clicks, 1);
    EXPECT_EQ(window->lastSender, run.get());

    EXPECT_TRUE(remove->raiseEvent(17));
    EXPECT_EQ(window->clicks, 2);
    EXPECT_EQ(window->lastSender, remove.get());

    // delegateFor gives back the installed delegate, and its signature, kind and target are the
    // values passed when it was created.
    const Ref<Delegate> delegate = run->delegateFor(17);
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->signature(), "( TestButton )");
    EXPECT_EQ(delegate->kind(), 1);
    EXPECT_EQ(delegate->target(), window);
}

TEST(EventWiring, DropHandlerGetsTheItemAndActionUnchanged)
{
    const auto window = std::make_shared<TestWindow>();
    const auto target = std::make_shared<TestButton>();
    RuntimeAddEventHandler(*target, 6, AddHandlerStub<6>,
        RuntimeCreateDelegate(InvokeWithSenderDragItemInt32<TestButton>, MethodHandler(&TestWindow::dropped), window,
            "( TestButton, DragItem, Int32 )", 1));

    const auto item = std::make_shared<DragItem>(std::vector<std::string> { "/tmp/game.exe" });
    // EventArgs carries the item and an Int32; the negative -7 must reach the handler unchanged.
    EXPECT_TRUE(target->raiseEvent(6, EventArgs { item, -7 }));
    EXPECT_EQ(window->lastSender, target.get());
    EXPECT_EQ(window->lastItem, item.get());
    EXPECT_EQ(window->lastAction, -7);

    // A drop without an item reaches no handler.
    window->lastItem = nullptr;
    // With an empty EventArgs the invoker raises NilObjectException before dropped runs, so
    // lastItem stays null.
    EXPECT_THROW(target->raiseEvent(6, EventArgs {}), NilObjectException);
    EXPECT_EQ(window->lastItem, nullptr);
}

TEST(EventWiring, ClosedWindowRaisesNilObjectAndRunsNothing)
{
    auto window = std::make_shared<TestWindow>();
    const WeakRef<TestWindow> watch = window;
    const auto button = std::make_shared<TestButton>();
    wireClick(*button, window);

    // The control keeps its delegate, but the delegate must not keep the window.
    window.reset();
    ASSERT_TRUE(watch.expired());
    // Once the window is gone, target() reports null, while the control itself still holds the
    // delegate.
    EXPECT_EQ(button->delegateFor(17)->target(), nullptr);

    try {
        button->raiseEvent(17);
        FAIL() << "an event for a closed window went through";
    } catch (const NilObjectException& failure) {
        // missing() describes the absent target with text containing "closed", and the handler is
        // not called.
        EXPECT_NE(failure.missing().find("closed"), std::string::npos) << failure.what();
    }
}

TEST(EventWiring, OtherKindsKeepTheirTargetAlive)
{
    auto window = std::make_shared<TestWindow>();
    TestWindow* const raw = window.get();
    const auto button = std::make_shared<TestButton>();
    // With a kind of 0 the delegate's own reference keeps the window alive after reset, so raw
    // stays valid and the click is counted.
    wireClick(*button, window, 0);
    window.reset();

    EXPECT_TRUE(button->raiseEvent(17));
    EXPECT_EQ(raw->clicks, 1);
}

TEST(EventWiring, EventWithoutHandlerDoesNothing)
{
    const auto window = std::make_shared<TestWindow>();
    TestButton button;
    wireClick(button, window);

    // An event number with no handler returns false and raises nothing.
    EXPECT_FALSE(button.raiseEvent(15));
    EXPECT_FALSE(button.hasHandler(15));
    EXPECT_EQ(button.delegateFor(15), nullptr);
    EXPECT_TRUE(button.hasHandler(17));
    EXPECT_EQ(window->clicks, 0);

    // Each control has its own table.
    OtherButton other;
    EXPECT_FALSE(other.raiseEvent(17));
}

TEST(EventWiring, InstallingAgainReplacesTheHandler)
{
    const auto first = std::make_shared<TestWindow>();
    const auto second = std::make_shared<TestWindow>();
    TestButton button;
    wireClick(button, first);
    // A second install under the same number replaces the first, so only the second window counts
    // the click.
    wireClick(button, second);

    EXPECT_TRUE(button.raiseEvent(17));
    EXPECT_EQ(first->clicks, 0);
    EXPECT_EQ(second->clicks, 1);
}

TEST(EventWiring, IncompleteHandlersAreRefused)
{
    const auto window = std::make_shared<TestWindow>();
    TestButton button;
    // A null delegate is refused at install time.
    EXPECT_THROW(RuntimeAddEventHandler(button, 17, AddHandlerStub<17>, nullptr), RuntimeException);
    EXPECT_THROW(RuntimeAddEventHandler(button, 17, nullptr,
                     RuntimeCreateDelegate(InvokeWithSender<TestButton>, MethodHandler(&TestWindow::clicked), window,
                         "( TestButton )", 1)),
        RuntimeException);
    // A null invoker is refused when the delegate is created, before any install.
    EXPECT_THROW(RuntimeCreateDelegate(nullptr, {}, window, "( TestButton )", 1), RuntimeException);
    // None of the refused attempts left a handler behind.
    EXPECT_FALSE(button.hasHandler(17));
}

// A handler that closes the control's own window (which owns the control)
// must not pull the control away under the running call.
class ClosingWindow : public Object {
public:
    // Dropping the window's only reference to the button while the button's own raiseEvent is
    // still running.
    void close(TestButton&) { button.reset(); }
    Ref<TestButton> button;
};

TEST(EventWiring, HandlerMayReleaseItsOwnControl)
{
    const auto window = std::make_shared<ClosingWindow>();
    window->button = std::make_shared<TestButton>();
    RuntimeAddEventHandler(*window->button, 17, AddHandlerStub<17>,
        RuntimeCreateDelegate(
            InvokeWithSender<TestButton>, MethodHandler(&ClosingWindow::close), window, "( TestButton )", 1));
    const WeakRef<TestButton> watch = window->button;

    // The call must finish and return true even though the handler released the button's last
    // outside reference; afterwards the WeakRef shows nothing else holds the button.
    EXPECT_TRUE(window->button->raiseEvent(17));
    EXPECT_TRUE(watch.expired());
}

} // namespace
