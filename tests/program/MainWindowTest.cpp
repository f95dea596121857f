/*
 * Checks the main window against the values it stores and against what a user sees once the
 * program runs. The expected property sets of the window and its six controls are rebuilt from the
 * tables below and handed to expectStoredSet. ControlValues holds the control values, and
 * controlEntries reorders one column of it into its class's storage order. The remaining tests go
 * through the ProgramTest fixture: startProgram opens the window before it is examined, and the
 * fondo tests reset its cache around each change to the picture file, so every load starts afresh.
 */
#include "program/ProgramFixture.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/fondo.h"
#include "framework/properties/PropertySet.h"
#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Runtime.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/ImageWell.h"
#include "framework/ui/MenuItem.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/Window.h"
#include "program/SeenOnScreen.h"
#include "program/StoredProperties.h"
#include "windows/Window1.h"
#include "windows/Window1Properties.h"

#include <QWidget>

namespace {

using namespace StoredProperties;

// The window's entries in storage order: twenty-one of them, the first count checked in the
// property-set test.
const std::vector<PropertyEntry> WindowEntries = {
    { "Placement", I(2) },
    { "Width", I(202) },
    { "Height", I(238) },
    { "MinWidth", I(64) },
    { "MinHeight", I(64) },
    { "MaxWidth", I(32000) },
    { "MaxHeight", I(32000) },
    { "Frame", I(0) },
    { "Composite", B(true) },
    { "HasBackColor", B(false) },
    { "BackColor", C(0xFF, 0xFF, 0xFF) },
    { "Title", S("Bindlo[z]") },
    { "Visible", B(true) },
    { "FullScreen", B(false) },
    { "MenuBarVisible", B(true) },
    { "CloseButton", B(true) },
    { "Resizeable", B(false) },
    { "LiveResize", B(false) },
    { "MaximizeButton", B(false) },
    { "MinimizeButton", B(true) },
    { "MacProcID", I(0) },
};

// The controls' values, one column per control in creation order: ImageWell2,
// BevelButton2, BevelButton3, ImageWell1, BevelButton1, selector. An empty
// cell is an entry that the control's class does not store.
const std::optional<PropertyValue> None;
// One row per entry name, with values[i] belonging to the control in column i; a None cell leaves
// that entry out of that control's list.
const struct {
    const char* name;
    // Six columns, one per control, in the creation order named above, which is also the order of
    // Window1Properties::controlSets().
    std::optional<PropertyValue> values[6];
} ControlValues[] = {
    { "Name",
        { S("ImageWell2"), S("BevelButton2"), S("BevelButton3"), S("ImageWell1"), S("BevelButton1"), S("selector") } },
    { "Index", { I(Single), I(Single), I(Single), I(Single), I(Single), I(Single) } },
    { "Left", { I(10), I(44), I(44), I(10), I(21), I(10) } },
    { "Top", { I(141), I(158), I(190), I(14), I(25), I(109) } },
    { "Width", { I(182), I(114), I(114), I(182), I(161), I(182) } },
    { "Height", { I(85), I(22), I(22), I(85), I(63), I(20) } },
    { "LockLeft", { B(true), B(true), B(true), B(true), B(true), B(true) } },
    { "LockTop", { B(true), B(true), B(true), B(true), B(true), B(true) } },
    { "LockRight", { B(false), B(false), B(false), B(false), B(false), B(false) } },
    { "LockBottom", { B(false), B(false), B(false), B(false), B(false), B(false) } },
    { "TabPanelIndex", { I(0), I(0), I(0), I(0), I(0), I(0) } },
    { "TabIndex", { I(4), I(0), I(1), I(0), I(0), I(1) } },
    { "TabStop", { B(true), B(true), B(true), B(true), B(true), B(true) } },
    { "InitialParent", { S(""), S("ImageWell2"), S("ImageWell2"), S(""), S("ImageWell1"), S("") } },
    { "Visible", { B(true), B(true), B(true), B(true), B(true), B(true) } },
    { "HelpTag", { S(""), S(""), S(""), S(""), S(""), S("") } },
    { "AutoDeactivate", { B(true), B(true), B(true), B(true), B(true), B(true) } },
    { "Enabled", { B(true), B(true), B(true), B(true), B(true), B(true) } },
    { "Caption", { None, S("Run!"), S("Delete"), None, S("Drag here the .exe"), None } },
    { "CaptionAlign", { None, I(3), I(3), None, I(3), None } },
    { "CaptionPlacement", { None, I(1), I(1), None, I(1), None } },
    { "CaptionDelta", { None, I(0), I(0), None, I(0), None } },
    { "IconAlign", { None, I(0), I(0), None, I(0), None } },
    { "IconDX", { None, I(0), I(0), None, I(0), None } },
    { "IconDY", { None, I(0), I(0), None, I(0), None } },
    { "Bevel", { None, I(3), I(3), None, I(0), None } },
    { "HasMenu", { None, I(0), I(0), None, I(0), None } },
    { "HasBackColor", { None, B(false), B(false), None, B(false), None } },
    { "BackColor", { None, C(0x4C, 0xB0, 0x30), C(0, 0, 0), None, C(0, 0, 0), None } },
    { "TextColor", { None, C(0, 0, 0), C(0, 0, 0), None, C(0, 0, 0), None } },
    { "Value", { None, B(false), B(false), None, B(false), None } },
    { "MenuValue", { None, I(0), I(0), None, I(0), None } },
    { "ButtonType", { None, I(0), I(0), None, I(0), None } },
    { "AcceptFocus", { None, B(false), B(false), None, B(false), None } },
    { "TextFont", { None, S("System"), S("System"), None, S("System"), S("System") } },
    { "Bold", { None, B(false), B(false), None, B(false), B(false) } },
    { "Italic", { None, B(false), B(false), None, B(false), B(false) } },
    { "Underline", { None, B(false), B(false), None, B(false), B(false) } },
    { "InitialValue", { None, None, None, None, None, S("Select executable") } },
    { "ListIndex", { None, None, None, None, None, I(0) } },
    { "DataSource", { None, None, None, None, None, S("") } },
    { "DataField", { None, None, None, None, None, S("") } },
};

// The order in which each class's set stores its entries.
const std::vector<std::string> ImageWellOrder
    = { "Name", "Index", "Left", "Top", "Width", "Height", "LockLeft", "LockTop", "LockRight", "LockBottom",
          "TabPanelIndex", "TabIndex", "TabStop", "InitialParent", "Visible", "HelpTag", "AutoDeactivate", "Enabled" };
// The image well's eighteen names followed by twenty button-only names, 38 in all, the count
// checked for each bevel button.
const std::vector<std::string> BevelButtonOrder = [] {
    std::vector<std::string> order = ImageWellOrder;
    order.insert(order.end(),
        { "Caption", "CaptionAlign", "CaptionPlacement", "CaptionDelta", "IconAlign", "IconDX", "IconDY", "Bevel",
            "HasMenu", "HasBackColor", "BackColor", "TextColor", "Value", "MenuValue", "ButtonType", "AcceptFocus",
            "TextFont", "Bold", "Italic", "Underline" });
    return order;
}();
// Twenty-six names, not a superset of ImageWellOrder's sequence: Enabled comes before
// InitialValue, and InitialParent comes last.
const std::vector<std::string> PopupMenuOrder
    = { "Name", "Index", "Left", "Top", "Width", "Height", "LockLeft", "LockTop", "LockRight", "LockBottom",
          "TabPanelIndex", "TabIndex", "TabStop", "Enabled", "InitialValue", "ListIndex", "Visible", "HelpTag",
          "AutoDeactivate", "TextFont", "Bold", "Italic", "Underline", "DataSource", "DataField", "InitialParent" };

// Control `column`'s entries in its class's order; every value of the column
// must find its place.
std::vector<PropertyEntry> controlEntries(std::size_t column, const std::vector<std::string>& order)
{
    std::vector<PropertyEntry> entries;
    // Counts the column's filled cells, so that a value whose name is absent from `order` shows up
    // as a shortfall below.
    std::size_t stored = 0;
    for (const auto& row : ControlValues)
        stored += row.values[column].has_value();
    // The outer loop over `order` fixes the output order, so the row order of ControlValues does
    // not matter.
    for (const std::string& name : order) {
        for (const auto& row : ControlValues) {
            if (name == row.name && row.values[column])
                entries.push_back({ name, *row.values[column] });
        }
    }
    // Non-fatal, so the test goes on and also reports the other sets; the column is printed
    // 1-based, so column 1 is ImageWell2.
    EXPECT_EQ(entries.size(), stored) << "a value of column " << column + 1 << " has no place in its class's order";
    return entries;
}

} // namespace

TEST_F(ProgramTest, PropertySetsHoldTheStoredEntriesToTheirLastByte)
{
    // Index i of these sets is column i of ControlValues, so sets[0] pairs with controlEntries(0,
    // ...).
    const auto& sets = Window1Properties::controlSets();
    ASSERT_EQ(sets.size(), 6u);
    const StoredSet stored[] = {
        { "window", Window1Properties::windowSet(), Window1::Lookup(), 276, WindowEntries },
        { "ImageWell2", sets[0], ImageWell::Lookup(), 213, controlEntries(0, ImageWellOrder) },
        { "BevelButton2", sets[1], BevelButton::Lookup(), 487, controlEntries(1, BevelButtonOrder) },
        { "BevelButton3", sets[2], BevelButton::Lookup(), 489, controlEntries(2, BevelButtonOrder) },
        { "ImageWell1", sets[3], ImageWell::Lookup(), 213, controlEntries(3, ImageWellOrder) },
        { "BevelButton1", sets[4], BevelButton::Lookup(), 501, controlEntries(4, BevelButtonOrder) },
        { "selector", sets[5], PopupMenu::Lookup(), 332, controlEntries(5, PopupMenuOrder) },
    };
    // Pins each expected list's length separately from the tables that build it: 21 for the
    // window, 18 per image well, 38 per bevel button, 26 for the selector.
    const std::size_t counts[] = { 21, 18, 38, 38, 18, 38, 26 };
    for (std::size_t i = 0; i < std::size(stored); ++i) {
        EXPECT_EQ(stored[i].entries.size(), counts[i]) << stored[i].name;
        // Runs for every set even after a count mismatch, so one failing set does not hide the
        // others.
        expectStoredSet(stored[i]);
    }
}

// The window as a user meets it: every value below is what the stored sets
// make of the window on screen.
TEST_F(ProgramTest, MainWindowShowsItsStoredLook)
{
    using namespace SeenOnScreen;
    startProgram();
    const Ref<class Window1> window = mainWindow();
    ASSERT_TRUE(window);

    // Minimum and maximum equal the content size of 202 by 238; the stored limits of 64 and 32000
    // do not appear on screen.
    expectWindow(*window,
        SeenWindow {
            .title = "Bindlo[z]",
            .dialog = false,
            .content = QSize(202, 238),
            .minimum = QSize(202, 238),
            .maximum = QSize(202, 238),
            .closeButton = true,
            .minimizeButton = true,
            .maximizeButton = false,
            .ownBackground = false,
        });
    // Centred on the main screen.
    expectCentred(*window, QGuiApplication::primaryScreen()->availableGeometry());
    // A backdrop is present here; the next test removes fondo's file and expects none.
    ASSERT_TRUE(window->Backdrop());

    // Every control but the selector is expected centred; the selector is expected left-aligned.
    const Qt::Alignment centred = Qt::AlignHCenter;
    // Each rectangle repeats the stored Left, Top, Width and Height: BevelButton2, for example,
    // sits at 44,158 with size 114 by 22.
    expectControls(*window,
        {
            { "ImageWell2", QRect(10, 141, 182, 85), "", false, centred, true, true },
            { "BevelButton2", QRect(44, 158, 114, 22), "Run!", false, centred, true, true },
            { "BevelButton3", QRect(44, 190, 114, 22), "Delete", false, centred, true, true },
            { "ImageWell1", QRect(10, 14, 182, 85), "", false, centred, true, true },
            { "BevelButton1", QRect(21, 25, 161, 63), "Drag here the .exe", true, centred, true, true },
            { "selector", QRect(10, 109, 182, 20), "Select executable", false, Qt::AlignLeft, true, true },
        });
    // No button takes the focus, so the list is the one stop of the Tab key.
    EXPECT_EQ(tabOrder(*window), std::vector<std::string> { "selector" });
    // The buttons keep the toolkit's colour: "Run!"'s stored green is not used.
    for (const Ref<BevelButton>& button : { window->BevelButton2(), window->BevelButton3(), window->BevelButton1() }) {
        // Names the failing button by its caption.
        SCOPED_TRACE(button->Caption());
        EXPECT_FALSE(button->widget()->autoFillBackground());
        // Compared with the application palette, so the stored BackColor of 4C,B0,30 on "Run!"
        // must have no effect.
        EXPECT_EQ(button->widget()->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));
    }
    // The buttons sit inside their frames, stacked above them.
    EXPECT_TRUE(window->ImageWell2()->widget()->isAncestorOf(window->BevelButton2()->widget()));
    // Matches the stored InitialParent: BevelButton1 sits in ImageWell1, as BevelButton2 sits in
    // ImageWell2.
    EXPECT_TRUE(window->ImageWell1()->widget()->isAncestorOf(window->BevelButton1()->widget()));
}

TEST_F(ProgramTest, WithoutFondoTheWindowOpensWithoutBackdrop)
{
    // The file is removed before the cache is reset, so the reset cannot keep a picture loaded
    // from the old file.
    removeFondo();
    ResetFondoCache();
    startProgram();
    ASSERT_TRUE(mainWindow());
    EXPECT_FALSE(mainWindow()->Backdrop());
    // Without the picture the content keeps its stored size of 202 by 238.
    EXPECT_EQ(mainWindow()->contentWidget()->size(), QSize(202, 238));
    // All six controls are still created.
    EXPECT_EQ(mainWindow()->controls().size(), 6u);
    // A missing picture produces no message.
    EXPECT_TRUE(messages().empty());
}

TEST_F(ProgramTest, FondoIsLoadedOnceAndTriedAgainWhileMissing)
{
    // fondo looks for its file relative to this executable path.
    RuntimeSetExecutablePath(executablePath());
    ResetFondoCache();
    removeFondo();
    // Two misses in a row: a missing file is not remembered as absent, and the next call looks
    // again.
    EXPECT_FALSE(fondo());
    EXPECT_FALSE(fondo());

    installFondo();
    const Ref<Picture> picture = fondo();
    ASSERT_TRUE(picture);
    // The picture measures 202 by 238, the same as the window's content.
    EXPECT_EQ(picture->Width(), 202);
    EXPECT_EQ(picture->Height(), 238);
    removeFondo();
    // Once loaded, the picture is kept: the same Ref comes back even after its file is gone.
    EXPECT_EQ(fondo(), picture) << "the loaded picture is kept";

    // Outside a bundle, with no resources folder beside the executable.
    ResetFondoCache();
    // An empty file outside any bundle, with nothing beside it for fondo to find.
    RuntimeSetExecutablePath(addFile("loose/Bindloz", ""));
    EXPECT_FALSE(fondo());
}

// Clicking the two frames and the drop target, then choosing a row, must change only the
// selection.
TEST_F(ProgramTest, ClicksOnTheFramesTheDropTargetAndTheListRunNothing)
{
    addExecutable("game.exe");
    startProgram();
    const Ref<class Window1> window = mainWindow();
    click(window->ImageWell1());
    click(window->ImageWell2());
    click(window->BevelButton1());
    select("game.exe");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(rows(), (std::vector<std::string> { SelectExecutableRow, "game.exe" }));
    EXPECT_EQ(selectedRow(), "game.exe");
    // No launch record exists, so nothing was started.
    EXPECT_FALSE(PathExists(launchRecordPath()));
}

TEST_F(ProgramTest, MenuBarHoldsFileAndEditWithTheirItems)
{
    startProgram();
    const Ref<class MenuBar1> bar = MenuBar1();
    // A second call returns the same bar.
    EXPECT_EQ(MenuBar1(), bar) << "one instance";
    ASSERT_EQ(bar->Count(), 2);

    // A nullopt shortcut marks a separator, while an empty string marks an item without a
    // shortcut, such as EditClear.
    struct Row {
        const char* name;
        const char* text;
        std::optional<std::string> shortcut;
    };
    const std::vector<Row> file = { { "FileQuit", "&Quit", "Cmd+Q" } };
    const std::vector<Row> edit = {
        { "EditUndo", "&Undo", "Cmd+Z" },
        { "UntitledMenu1", "-", std::nullopt },
        { "EditCut", "Cu&t", "Cmd+X" },
        { "EditCopy", "&Copy", "Cmd+C" },
        { "EditPaste", "&Paste", "Cmd+V" },
        { "EditClear", "&Delete", "" },
        { "UntitledMenu0", "-", std::nullopt },
        { "EditSelectAll", "Select &All", "Cmd+A" },
    };
    // Pairs each menu's own row with its item list; neither menu has a shortcut.
    const std::vector<std::pair<Row, const std::vector<Row>*>> menus
        = { { { "FileMenu", "&File", "" }, &file }, { { "EditMenu", "&Edit", "" }, &edit } };

    // m indexes both the bar and `menus`, so the bar must hold File first and Edit second.
    for (int m = 0; m < 2; ++m) {
        const auto& [menuRow, items] = menus[m];
        const Ref<MenuItem> menu = bar->Item(m);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->Name(), menuRow.name);
        EXPECT_EQ(menu->Text(), menuRow.text);
        EXPECT_EQ(menu->KeyboardShortcut(), menuRow.shortcut);
        EXPECT_TRUE(menu->AutoEnable());
        ASSERT_EQ(menu->Count(), static_cast<int>(items->size()));
        for (int i = 0; i < menu->Count(); ++i) {
            const Row& row = (*items)[i];
            SCOPED_TRACE(row.name);
            const Ref<MenuItem> item = menu->Item(i);
            EXPECT_EQ(item->Name(), row.name);
            EXPECT_EQ(item->Text(), row.text);
            EXPECT_EQ(item->KeyboardShortcut(), row.shortcut);
            // Ties separators to the missing shortcut, so "&Delete" with its empty shortcut must
            // be an ordinary item.
            EXPECT_EQ(item->isSeparator(), !row.shortcut.has_value());
            EXPECT_TRUE(item->AutoEnable());
            // Lookup by name reaches items nested inside a menu, not only the bar's top-level
            // menus.
            EXPECT_EQ(bar->Lookup(row.name), item) << "found from the bar at any depth";
        }
    }
    // Only FileQuit is checked to be a QuitMenuItem.
    EXPECT_TRUE(std::dynamic_pointer_cast<QuitMenuItem>(bar->Lookup("FileQuit")));

    // The window's accessors find the same items through its menu bar.
    const Ref<class Window1> window = mainWindow();
    // The window's accessors must return the very objects the bar holds, not copies with the same
    // names.
    EXPECT_EQ(window->FileQuit(), bar->Lookup("FileQuit"));
    EXPECT_EQ(window->FileMenu(), bar->Item(0));
    EXPECT_EQ(window->EditMenu(), bar->Item(1));
    EXPECT_EQ(window->UntitledMenu0(), bar->Lookup("UntitledMenu0"));
    EXPECT_EQ(window->EditSelectAll(), bar->Lookup("EditSelectAll"));
}

TEST_F(ProgramTest, QuitMenuItemQuits)
{
    startProgram();
    // Fires the item's action directly, with no menu click.
    mainWindow()->FileQuit()->Event_Action();
    EXPECT_TRUE(RuntimeIsQuitting());
    // After quitting, the implicit Window1 instance is gone.
    EXPECT_FALSE(GetImplicitWindow("Window1.Window1"));
    // The program stops with exit code 0.
    EXPECT_EQ(stopProgram(), 0);
}
