#include "program/ProgramFixture.h"

#include "framework/properties/PropertySet.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TextField.h"
#include "windows/Window1.h"
#include "windows/wname.h"
#include "windows/wnameProperties.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <string>
#include <vector>

namespace {

// The widget that the Tab key moves the focus to from `from`.
QWidget* nextTabStop(QWidget* from)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(from->window()))
            return w;
    }
    return nullptr;
}

class NamingWindowTest : public ProgramTest {
protected:
    Ref<class wname> openNamingWindow()
    {
        startProgram();
        EXPECT_FALSE(namingWindow()) << "no naming window before the first drop";
        EXPECT_TRUE(drop({ addFile("Downloads/game.exe") }));
        return namingWindow();
    }

    // A click on the main window's "Delete" as the window system delivers
    // it, so that Qt's modality applies (a click sent to the widget itself
    // would pass).
    void clickDeleteThroughTheWindowSystem()
    {
        QWidget* top = mainWindow()->widget();
        QWidget* button = mainWindow()->BevelButton3()->widget();
        QTest::mouseClick(
            top->windowHandle(), Qt::LeftButton, Qt::NoModifier, button->mapTo(top, button->rect().center()));
        processEvents();
    }
};

TEST_F(NamingWindowTest, EachPropertySetDecodesEntryByEntryToItsLastByte)
{
    const Ref<class wname> window = openNamingWindow();
    ASSERT_TRUE(window);
    struct Set {
        const char* name;
        const std::string& bytes;
        const Object& receiver;
        std::size_t entries;
        std::size_t size;
    };
    const std::vector<Set> sets = {
        { "window", wnameProperties::windowSet(), *window, 21, 283 },
        { "dataname", wnameProperties::controlSets()[0], *window->dataname(), 37, 443 },
        { "PushButton1", wnameProperties::controlSets()[1], *window->PushButton1(), 26, 308 },
        { "PushButton2", wnameProperties::controlSets()[2], *window->PushButton2(), 26, 309 },
        { "Label1", wnameProperties::controlSets()[3], *window->Label1(), 29, 375 },
    };
    for (const Set& set : sets) {
        SCOPED_TRACE(set.name);
        EXPECT_EQ(set.bytes.size(), set.size);
        const std::vector<PropertyEntry> decoded = DecodePropertySet(set.bytes, *set.receiver.propertyTable());
        EXPECT_EQ(decoded.size(), set.entries);
        EXPECT_EQ(EncodePropertySet(decoded), set.bytes);
    }
    // An empty text is four zero bytes; a single control's Index is 80 00 00 00.
    EXPECT_NE(wnameProperties::controlSets()[0].find(std::string("HelpTag \0\0\0\0", 12)), std::string::npos);
    EXPECT_NE(wnameProperties::controlSets()[3].find(std::string("Index \x80\0\0\0", 10)), std::string::npos);
}

TEST_F(NamingWindowTest, ShowsItsTitleSizeLabelFieldAndButtons)
{
    const Ref<class wname> window = openNamingWindow();
    ASSERT_TRUE(window);

    EXPECT_EQ(window->Title(), "SET NAME FOR EXE");
    EXPECT_EQ(window->Width(), 287);
    EXPECT_EQ(window->Height(), 102);
    EXPECT_EQ(window->MinWidth(), 64);
    EXPECT_EQ(window->MaxHeight(), 32000);
    EXPECT_TRUE(window->Resizeable());
    EXPECT_FALSE(window->MaximizeButton());
    EXPECT_EQ(window->Frame(), 8);
    EXPECT_FALSE(window->Backdrop());
    EXPECT_TRUE(window->widget()->isVisible());

    EXPECT_EQ(window->Label1()->Text(), "Set a name for this executable");
    EXPECT_EQ(window->dataname()->Text(), "");
    EXPECT_EQ(window->PushButton1()->Caption(), "Do it");
    EXPECT_EQ(window->PushButton2()->Caption(), "Cancel");
    EXPECT_FALSE(window->PushButton1()->Default());
    EXPECT_FALSE(window->PushButton2()->Cancel());

    struct Placed {
        const char* name;
        Ref<RectControl> control;
        int left, top, width, height, tabIndex;
    };
    const std::vector<Placed> placed = {
        { "Label1", window->Label1(), 16, 13, 251, 20, 3 },
        { "dataname", window->dataname(), 16, 40, 251, 22, 0 },
        { "PushButton2", window->PushButton2(), 58, 71, 80, 20, 2 },
        { "PushButton1", window->PushButton1(), 149, 71, 80, 20, 1 },
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.control->Name(), p.name);
        EXPECT_EQ(p.control->Index(), INT32_MIN);
        EXPECT_EQ(p.control->widget()->geometry(), QRect(p.left, p.top, p.width, p.height));
        EXPECT_EQ(p.control->TabIndex(), p.tabIndex);
        EXPECT_TRUE(p.control->LockLeft() && p.control->LockTop());
        EXPECT_FALSE(p.control->LockRight() || p.control->LockBottom());
    }

    // Keyboard focus goes from the field to "Do it" to "Cancel".
    QWidget* field = window->dataname()->widget();
    QWidget* doIt = window->PushButton1()->widget();
    EXPECT_EQ(nextTabStop(field), doIt);
    EXPECT_EQ(nextTabStop(doIt), window->PushButton2()->widget());
}

TEST_F(NamingWindowTest, IsASheetTheMainWindowTakesNoClickUntilItCloses)
{
    const Ref<class wname> window = openNamingWindow();
    ASSERT_TRUE(window);
    QWidget* top = window->widget();
    EXPECT_EQ(top->windowModality(), Qt::WindowModal);
    EXPECT_EQ(top->windowHandle()->transientParent(), mainWindow()->widget()->windowHandle());
    EXPECT_EQ(QGuiApplication::modalWindow(), top->windowHandle());

    clickDeleteThroughTheWindowSystem();
    EXPECT_EQ(messages(), std::vector<std::string> {});

    click(window->PushButton2());
    clickDeleteThroughTheWindowSystem();
    EXPECT_EQ(messages(), std::vector<std::string> { "Select executable!" });
}

TEST_F(NamingWindowTest, ResizingMovesNoControl)
{
    const Ref<class wname> window = openNamingWindow();
    ASSERT_TRUE(window);
    const QRect before = window->PushButton1()->widget()->geometry();

    window->widget()->resize(600, 400);
    processEvents();

    EXPECT_EQ(window->PushButton1()->widget()->geometry(), before);
}

TEST_F(NamingWindowTest, OneWindowWhileOpenAFreshOneAfterDoIt)
{
    const Ref<class wname> first = openNamingWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(wname(), first);

    first->dataname()->setText("named");
    click(first->PushButton1());
    EXPECT_FALSE(namingWindow());

    ASSERT_TRUE(drop({ addFile("Downloads/other.exe") }));
    ASSERT_TRUE(namingWindow());
    EXPECT_NE(namingWindow(), first);
    EXPECT_EQ(namingWindow()->dataname()->Text(), "");
}

} // namespace
