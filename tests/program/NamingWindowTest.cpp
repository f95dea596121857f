/*
 * Tests the naming window that a drop on the main window opens. The first test compares the
 * window's stored property sets with tables written out here, and needs no running program. The
 * fixture tests start the program and open the window with a drop. They then check what the user
 * sees, the window's modality over the main window, that a resize moves no control, and that a
 * closed window is replaced by a fresh one. Clicks meant to test modality go through the main
 * window's QWindow, because a click sent straight to a widget would pass.
 */
#include "program/ProgramFixture.h"

#include "framework/properties/PropertySet.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TextField.h"
#include "program/SeenOnScreen.h"
#include "program/StoredProperties.h"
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

class NamingWindowTest : public ProgramTest {
protected:
    // Starts the program and drops a file from outside the bundle, then returns whatever
    // namingWindow() finds. That can be null, so each caller asserts on it before use.
    Ref<class wname> openNamingWindow()
    {
        startProgram();
        // EXPECT rather than ASSERT, so a stray window is reported but the drop still runs.
        EXPECT_FALSE(namingWindow()) << "no naming window before the first drop";
        EXPECT_TRUE(drop({ addFile("Downloads/game.exe") }));
        return namingWindow();
    }

    // A click on the main window's "Delete" as the window system delivers
    // it, so that Qt's modality applies (a click sent to the widget itself
    // would pass).
    void clickDeleteThroughTheWindowSystem()
    {
        // The click is addressed to the top-level QWindow, so the button's centre is mapped into
        // the top widget's coordinates. The window system then routes the click through modality
        // to the button.
        QWidget* top = mainWindow()->widget();
        QWidget* button = mainWindow()->BevelButton3()->widget();
        QTest::mouseClick(
            top->windowHandle(), Qt::LeftButton, Qt::NoModifier, button->mapTo(top, button->rect().center()));
        // Lets the click's effects, such as a message box, happen before the caller checks
        // messages().
        processEvents();
    }
};

// Runs without the fixture: the sets are static data read through wnameProperties, so no program
// is started.
TEST(NamingWindowSets, EachHoldsTheStoredEntriesToItsLastByte)
{
    using namespace StoredProperties;
    const std::vector<PropertyEntry> window = {
        { "Placement", I(3) },
        { "Width", I(287) },
        { "Height", I(102) },
        { "MinWidth", I(64) },
        { "MinHeight", I(64) },
        { "MaxWidth", I(32000) },
        { "MaxHeight", I(32000) },
        { "Frame", I(8) },
        { "Composite", B(false) },
        { "HasBackColor", B(false) },
        { "BackColor", C(0xFF, 0xFF, 0xFF) },
        { "Title", S("SET NAME FOR EXE") },
        { "Visible", B(true) },
        { "FullScreen", B(false) },
        { "MenuBarVisible", B(true) },
        { "CloseButton", B(true) },
        { "Resizeable", B(true) },
        { "LiveResize", B(true) },
        { "MaximizeButton", B(false) },
        { "MinimizeButton", B(true) },
        { "MacProcID", I(0) },
    };
    const std::vector<PropertyEntry> dataname = {
        { "Name", S("dataname") },
        { "Index", I(Single) },
        { "Left", I(16) },
        { "Top", I(40) },
        { "Width", I(251) },
        { "Height", I(22) },
        { "LockLeft", B(true) },
        { "LockTop", B(true) },
        { "LockRight", B(false) },
        { "LockBottom", B(false) },
        { "TabPanelIndex", I(0) },
        { "TabIndex", I(0) },
        { "TabStop", B(true) },
        { "Border", B(true) },
        { "Password", B(false) },
        { "UseFocusRing", B(true) },
        { "TextColor", C(0, 0, 0) },
        { "BackColor", C(0xFF, 0xFF, 0xFF) },
        { "Enabled", B(true) },
        { "Format", S("") },
        { "Visible", B(true) },
        { "HelpTag", S("") },
        { "AutoDeactivate", B(true) },
        { "TextFont", S("System") },
        { "Bold", B(false) },
        { "Italic", B(false) },
        { "Underline", B(false) },
        { "CueText", S("") },
        { "Text", S("") },
        { "Mask", S("") },
        { "ReadOnly", B(false) },
        { "LimitText", I(0) },
        { "AcceptTabs", B(false) },
        { "Alignment", I(0) },
        { "AutomaticallyCheckSpelling", B(false) },
        { "DataSource", S("") },
        { "DataField", S("") },
    };
    // The two buttons store the same entries in the same order.
    const struct {
        const char* name;
        PropertyValue pushButton1, pushButton2;
    } buttons[] = {
        { "Name", S("PushButton1"), S("PushButton2") },
        { "Index", I(Single), I(Single) },
        { "Left", I(149), I(58) },
        { "Top", I(71), I(71) },
        { "Width", I(80), I(80) },
        { "Height", I(20), I(20) },
        { "LockLeft", B(true), B(true) },
        { "LockTop", B(true), B(true) },
        { "LockRight", B(false), B(false) },
        { "LockBottom", B(false), B(false) },
        { "TabPanelIndex", I(0), I(0) },
        { "TabIndex", I(1), I(2) },
        { "TabStop", B(true), B(true) },
        { "Caption", S("Do it"), S("Cancel") },
        { "Default", B(false), B(false) },
        { "Cancel", B(false), B(false) },
        { "Enabled", B(true), B(true) },
        { "Visible", B(true), B(true) },
        { "HelpTag", S(""), S("") },
        { "AutoDeactivate", B(true), B(true) },
        { "ButtonStyle", I(0), I(0) },
        { "TextFont", S("System"), S("System") },
        { "Bold", B(false), B(false) },
        { "Italic", B(false), B(false) },
        { "Underline", B(false), B(false) },
        { "InitialParent", S(""), S("") },
    };
    // Splits each table row into two entry lists in table order. Both buttons therefore share
    // names and order by construction, and differ only in values.
    std::vector<PropertyEntry> pushButton1, pushButton2;
    for (const auto& row : buttons) {
        pushButton1.push_back({ row.name, row.pushButton1 });
        pushButton2.push_back({ row.name, row.pushButton2 });
    }
    const std::vector<PropertyEntry> label1 = {
        { "Name", S("Label1") },
        { "Index", I(Single) },
        { "Left", I(16) },
        { "Top", I(13) },
        { "Width", I(251) },
        { "Height", I(20) },
        { "LockLeft", B(true) },
        { "LockTop", B(true) },
        { "LockRight", B(false) },
        { "LockBottom", B(false) },
        { "TabPanelIndex", I(0) },
        { "TabIndex", I(3) },
        { "Text", S("Set a name for this executable") },
        { "TextAlign", I(1) },
        { "TextColor", C(0, 0, 0) },
        { "Multiline", B(false) },
        { "Enabled", B(true) },
        { "Visible", B(true) },
        { "Selectable", B(false) },
        { "Transparent", B(false) },
        { "HelpTag", S("") },
        { "AutoDeactivate", B(true) },
        { "TextFont", S("System") },
        { "Bold", B(false) },
        { "Italic", B(false) },
        { "Underline", B(false) },
        { "DataSource", S("") },
        { "DataField", S("") },
        { "InitialParent", S("") },
    };

    const auto& sets = wnameProperties::controlSets();
    // Stops the test here if there are fewer than four sets, before sets[3] is read below.
    ASSERT_EQ(sets.size(), 4u);
    // Each row holds a name for failure messages, the set under test, the class lookup it belongs
    // to, and a number passed unchanged to expectStoredSet. It ends with the expected entries.
    const StoredSet stored[] = {
        { "window", wnameProperties::windowSet(), wname::Lookup(), 283, window },
        { "dataname", sets[0], TextField::Lookup(), 443, dataname },
        { "PushButton1", sets[1], PushButton::Lookup(), 308, pushButton1 },
        { "PushButton2", sets[2], PushButton::Lookup(), 309, pushButton2 },
        { "Label1", sets[3], Label::Lookup(), 375, label1 },
    };
    // The counts are checked apart from the tables, so a row dropped from or added to a table
    // fails here. For example, the buttons table has 26 rows, so both button lists must hold 26
    // entries.
    const std::size_t counts[] = { 21, 37, 26, 26, 29 };
    for (std::size_t i = 0; i < std::size(stored); ++i) {
        EXPECT_EQ(stored[i].entries.size(), counts[i]) << stored[i].name;
        expectStoredSet(stored[i]);
    }
}

// The window as a user meets it: every value below is what the stored sets
// make of the window on screen.
TEST_F(NamingWindowTest, ShowsItsStoredLook)
{
    using namespace SeenOnScreen;
    // Opened by dropping Downloads/game.exe.
    const Ref<class wname> window = openNamingWindow();
    ASSERT_TRUE(window);

    // Each value mirrors a stored entry: the content size comes from Width 287 and Height 102, and
    // the limits come from Min/Max 64 and 32000. Buttons come from CloseButton, MinimizeButton and
    // MaximizeButton, and ownBackground from HasBackColor false.
    expectWindow(*window,
        SeenWindow {
            .title = "SET NAME FOR EXE",
            .dialog = true,
            .content = QSize(287, 102),
            .minimum = QSize(64, 64),
            .maximum = QSize(32000, 32000),
            .closeButton = true,
            .minimizeButton = true,
            .maximizeButton = false,
            .ownBackground = false,
        });
    // Centred over the main window, the frontmost one when it was made.
    expectCentred(*window, mainWindow()->widget()->frameGeometry());
    // The window shows no backdrop picture.
    EXPECT_FALSE(window->Backdrop());

    // Each rectangle repeats the control's stored Left, Top, Width and Height. Label1 stores
    // TextAlign 1 and is expected to be centred; dataname stores Alignment 0 and is expected to be
    // left-aligned.
    expectControls(*window,
        {
            { "dataname", QRect(16, 40, 251, 22), "", false, Qt::AlignLeft, true, true },
            { "PushButton1", QRect(149, 71, 80, 20), "Do it", false, Qt::AlignHCenter, true, true },
            { "PushButton2", QRect(58, 71, 80, 20), "Cancel", false, Qt::AlignHCenter, true, true },
            { "Label1", QRect(16, 13, 251, 20), "Set a name for this executable", false, Qt::AlignHCenter, true, true },
        });
    // Neither button answers Return or Escape on its own.
    for (const Ref<PushButton>& button : { window->PushButton1(), window->PushButton2() }) {
        // qobject_cast yields null for a widget that is not a QPushButton. The ASSERT then ends
        // the test instead of dereferencing it.
        auto* widget = qobject_cast<QPushButton*>(button->widget());
        ASSERT_TRUE(widget);
        // Both buttons store Default false and Cancel false, so Qt must see neither as default nor
        // as auto-default.
        EXPECT_FALSE(widget->isDefault() || widget->autoDefault()) << button->Caption();
    }
    // Follows from the stored ReadOnly false and Password false.
    EXPECT_FALSE(qobject_cast<QLineEdit*>(window->dataname()->widget())->isReadOnly());
    EXPECT_EQ(qobject_cast<QLineEdit*>(window->dataname()->widget())->echoMode(), QLineEdit::Normal);
    // Follows TabIndex 0, 1, 2. Label1 is absent, though it stores TabIndex 3.
    EXPECT_EQ(tabOrder(*window), (std::vector<std::string> { "dataname", "PushButton1", "PushButton2" }));
}

TEST_F(NamingWindowTest, IsASheetTheMainWindowTakesNoClickUntilItCloses)
{
    const Ref<class wname> window = openNamingWindow();
    ASSERT_TRUE(window);
    QWidget* top = window->widget();
    // The naming window is transient for the main window, which ties it to the main window as its
    // parent.
    EXPECT_EQ(top->windowHandle()->transientParent(), mainWindow()->widget()->windowHandle());

    // While the naming window is open, the click on Delete must produce nothing at all.
    clickDeleteThroughTheWindowSystem();
    EXPECT_EQ(messages(), std::vector<std::string> {});

    // Cancel closes the naming window. After that, the same click reaches Delete, and Delete's
    // message box is collected.
    click(window->PushButton2());
    clickDeleteThroughTheWindowSystem();
    EXPECT_EQ(messages(), std::vector<std::string> { "Select executable!" });
}

// Every control stores LockLeft and LockTop true and LockRight and LockBottom false. Growing the
// window to 600×400 must therefore leave PushButton1 where it was.
TEST_F(NamingWindowTest, ResizingMovesNoControl)
{
    const Ref<class wname> window = openNamingWindow();
    ASSERT_TRUE(window);
    const QRect before = window->PushButton1()->widget()->geometry();

    window->widget()->resize(600, 400);
    // Delivers the resize so any layout reaction has run before the geometry is compared.
    processEvents();

    EXPECT_EQ(window->PushButton1()->widget()->geometry(), before);
}

TEST_F(NamingWindowTest, OneWindowWhileOpenAFreshOneAfterDoIt)
{
    const Ref<class wname> first = openNamingWindow();
    ASSERT_TRUE(first);
    // wname() yields the same window the drop opened, so there is one instance, not two.
    EXPECT_EQ(wname(), first);

    first->dataname()->setText("named");
    // "Do it" closes the window, and it must be gone after the click's events have run.
    click(first->PushButton1());
    EXPECT_FALSE(namingWindow());

    // A second drop must build a new window. The text "named" typed into the first one must not
    // carry over, so the field is empty.
    ASSERT_TRUE(drop({ addFile("Downloads/other.exe") }));
    ASSERT_TRUE(namingWindow());
    EXPECT_NE(namingWindow(), first);
    EXPECT_EQ(namingWindow()->dataname()->Text(), "");
}

} // namespace
