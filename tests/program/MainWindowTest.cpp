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
#include "windows/Window1.h"
#include "windows/Window1Properties.h"

#include <QWidget>

namespace {

struct StoredSet {
    const ClassRecord& (*receiver)();
    size_t entries;
    size_t bytes;
};

// The receivers, counts and sizes of the controls' sets, in creation order.
const StoredSet ControlSets[] = {
    { &ImageWell::Lookup, 18, 213 },
    { &BevelButton::Lookup, 38, 487 },
    { &BevelButton::Lookup, 38, 489 },
    { &ImageWell::Lookup, 18, 213 },
    { &BevelButton::Lookup, 38, 501 },
    { &PopupMenu::Lookup, 26, 332 },
};

const PropertyTable& tableOf(const ClassRecord& record)
{
    // Tables are static per class, so the object may go at once.
    const PropertyTable* table = RuntimeNewObject(record)->propertyTable();
    if (!table)
        throw std::runtime_error(record.name() + " has no property table");
    return *table;
}

struct Placement {
    const char* name;
    int left, top, width, height;
};

const Placement ControlPlacements[] = {
    { "ImageWell2", 10, 141, 182, 85 },
    { "BevelButton2", 44, 158, 114, 22 },
    { "BevelButton3", 44, 190, 114, 22 },
    { "ImageWell1", 10, 14, 182, 85 },
    { "BevelButton1", 21, 25, 161, 63 },
    { "selector", 10, 109, 182, 20 },
};

} // namespace

// Each set is read entry by entry with its receiver's table; the reading ends
// exactly at the set's last byte and gives back the table it was made from.
TEST_F(ProgramTest, PropertySetsDecodeWithTheirReceiversTablesToTheStoredSizes)
{
    const std::string& windowSet = Window1Properties::windowSet();
    EXPECT_EQ(windowSet.size(), 276u);
    const auto windowEntries = DecodePropertySet(windowSet, tableOf(Window1::Lookup()));
    EXPECT_EQ(windowEntries.size(), 21u);
    EXPECT_EQ(windowEntries, Window1Properties::windowEntries());

    const auto& sets = Window1Properties::controlSets();
    ASSERT_EQ(sets.size(), std::size(ControlSets));
    for (size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE("control set " + std::to_string(i + 1));
        EXPECT_EQ(sets[i].size(), ControlSets[i].bytes);
        const auto entries = DecodePropertySet(sets[i], tableOf(ControlSets[i].receiver()));
        EXPECT_EQ(entries.size(), ControlSets[i].entries);
        EXPECT_EQ(entries, Window1Properties::controlEntries()[i]);
        // A set cut by one byte can no longer be read.
        EXPECT_THROW(DecodePropertySet(
                         std::string_view(sets[i]).substr(0, sets[i].size() - 1), tableOf(ControlSets[i].receiver())),
            PropertySetException);
    }
}

TEST_F(ProgramTest, MainWindowHasItsStoredSizeTitleFramingAndControls)
{
    startProgram();
    const Ref<class Window1> window = mainWindow();
    ASSERT_TRUE(window);
    QWidget* content = window->contentWidget();
    EXPECT_EQ(content->size(), QSize(202, 238));
    EXPECT_EQ(window->widget()->windowTitle(), QString("Bindlo[z]"));
    EXPECT_EQ(window->widget()->minimumSize(), window->widget()->maximumSize()) << "not resizable";
    EXPECT_FALSE(window->widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->widget()->isVisible());
    ASSERT_TRUE(window->Backdrop());

    ASSERT_EQ(window->controls().size(), std::size(ControlPlacements));
    for (size_t i = 0; i < window->controls().size(); ++i) {
        const Placement& expected = ControlPlacements[i];
        SCOPED_TRACE(expected.name);
        const auto& [name, control] = window->controls()[i];
        EXPECT_EQ(name, expected.name);
        QWidget* widget = control->widget();
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->mapTo(content, QPoint(0, 0)), QPoint(expected.left, expected.top));
        EXPECT_EQ(widget->size(), QSize(expected.width, expected.height));
        EXPECT_TRUE(widget->isVisible());
    }
    EXPECT_EQ(window->BevelButton2()->Caption(), "Run!");
    EXPECT_EQ(window->BevelButton3()->Caption(), "Delete");
    EXPECT_EQ(window->BevelButton1()->Caption(), "Drag here the .exe");
    // The buttons sit inside their frames, stacked above them.
    EXPECT_TRUE(window->ImageWell2()->widget()->isAncestorOf(window->BevelButton2()->widget()));
    EXPECT_TRUE(window->ImageWell1()->widget()->isAncestorOf(window->BevelButton1()->widget()));
}

TEST_F(ProgramTest, WithoutFondoTheWindowOpensWithoutBackdrop)
{
    removeFondo();
    ResetFondoCache();
    startProgram();
    ASSERT_TRUE(mainWindow());
    EXPECT_FALSE(mainWindow()->Backdrop());
    EXPECT_EQ(mainWindow()->contentWidget()->size(), QSize(202, 238));
    EXPECT_EQ(mainWindow()->controls().size(), 6u);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ProgramTest, FondoIsLoadedOnceAndTriedAgainWhileMissing)
{
    RuntimeSetExecutablePath(executablePath());
    ResetFondoCache();
    removeFondo();
    EXPECT_FALSE(fondo());
    EXPECT_FALSE(fondo());

    installFondo();
    const Ref<Picture> picture = fondo();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 202);
    EXPECT_EQ(picture->Height(), 238);
    removeFondo();
    EXPECT_EQ(fondo(), picture) << "the loaded picture is kept";

    // Outside a bundle, with no resources folder beside the executable.
    ResetFondoCache();
    RuntimeSetExecutablePath(addFile("loose/Bindloz", ""));
    EXPECT_FALSE(fondo());
}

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
    EXPECT_FALSE(PathExists(launchRecordPath()));
}

TEST_F(ProgramTest, MenuBarHoldsFileAndEditWithTheirItems)
{
    startProgram();
    const Ref<class MenuBar1> bar = MenuBar1();
    EXPECT_EQ(MenuBar1(), bar) << "one instance";
    ASSERT_EQ(bar->Count(), 2);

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
    const std::vector<std::pair<Row, const std::vector<Row>*>> menus
        = { { { "FileMenu", "&File", "" }, &file }, { { "EditMenu", "&Edit", "" }, &edit } };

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
            EXPECT_EQ(item->isSeparator(), !row.shortcut.has_value());
            EXPECT_TRUE(item->AutoEnable());
            EXPECT_EQ(bar->Lookup(row.name), item) << "found from the bar at any depth";
        }
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<QuitMenuItem>(bar->Lookup("FileQuit")));

    // The window's accessors find the same items through its menu bar.
    const Ref<class Window1> window = mainWindow();
    EXPECT_EQ(window->FileQuit(), bar->Lookup("FileQuit"));
    EXPECT_EQ(window->FileMenu(), bar->Item(0));
    EXPECT_EQ(window->EditMenu(), bar->Item(1));
    EXPECT_EQ(window->UntitledMenu0(), bar->Lookup("UntitledMenu0"));
    EXPECT_EQ(window->EditSelectAll(), bar->Lookup("EditSelectAll"));
}

TEST_F(ProgramTest, QuitMenuItemQuits)
{
    startProgram();
    mainWindow()->FileQuit()->Event_Action();
    EXPECT_TRUE(RuntimeIsQuitting());
    EXPECT_FALSE(GetImplicitWindow("Window1.Window1"));
    EXPECT_EQ(stopProgram(), 0);
}
