#include "app/MenuBar1.h"

#include "framework/runtime/ClassRecord.h"

#include <string>

Ref<class MenuBar1> MenuBar1::implicitInstance;

namespace {

// One row of the menu bar's table. `menu` is the menu the item goes into
// (nullptr: the bar itself); a null `shortcut` is never assigned, which is
// what the separators want, while "" assigns no key.
struct ItemRow {
    const char* menu;
    const char* name;
    bool quitItem;
    const char* text;
    const char* shortcut;
};

constexpr ItemRow FileItems[] = {
    { nullptr, "FileMenu", false, "&File", "" },
    { "FileMenu", "FileQuit", true, "&Quit", "Cmd+Q" },
};

constexpr ItemRow EditItems[] = {
    { nullptr, "EditMenu", false, "&Edit", "" },
    { "EditMenu", "EditUndo", false, "&Undo", "Cmd+Z" },
    { "EditMenu", "UntitledMenu1", false, "-", nullptr },
    { "EditMenu", "EditCut", false, "Cu&t", "Cmd+X" },
    { "EditMenu", "EditCopy", false, "&Copy", "Cmd+C" },
    { "EditMenu", "EditPaste", false, "&Paste", "Cmd+V" },
    { "EditMenu", "EditClear", false, "&Delete", "" },
    { "EditMenu", "UntitledMenu0", false, "-", nullptr },
    { "EditMenu", "EditSelectAll", false, "Select &All", "Cmd+A" },
};

// Makes one item and appends it before the next one is made. Its menu is
// fetched afresh from the bar by name for every item.
void buildItem(MenuBar& bar, const ItemRow& row)
{
    const std::string what = std::string("the menu item ") + row.name;
    const ClassRecord& record = row.quitItem ? QuitMenuItem::Lookup() : MenuItem::Lookup();
    const Ref<MenuItem> item = RuntimeCheckCast<MenuItem>(RuntimeNewObject(record));
    Present(item, what)->Constructor();
    Present(item, what)->setName(row.name);
    Present(item, what)->setAutoEnable(true);
    Present(item, what)->setText(row.text);
    if (row.shortcut)
        Present(item, what)->setKeyboardShortcut(row.shortcut);
    if (!row.menu)
        bar.Append(item);
    else
        Present(bar.Child(row.menu), std::string("the menu ") + row.menu)->Append(item);
}

} // namespace

const ClassRecord& MenuBar1::Lookup()
{
    return RuntimeClassRecordFor<class MenuBar1>("MenuBar1.MenuBar1", MenuBar::Lookup());
}

void MenuBar1::Constructor()
{
    Untitled0();
    Untitled1();
}

void MenuBar1::Untitled0()
{
    for (const ItemRow& row : FileItems)
        buildItem(*this, row);
}

void MenuBar1::Untitled1()
{
    for (const ItemRow& row : EditItems)
        buildItem(*this, row);
}

void MenuBar1::releaseImplicitInstance() { implicitInstance.reset(); }

// The instance is kept only once the constructor has finished, so a bar
// whose building failed is dropped and the next call builds afresh.
Ref<class MenuBar1> MenuBar1()
{
    if (!MenuBar1::implicitInstance) {
        const Ref<class MenuBar1> bar
            = Present(RuntimeCheckCast<class MenuBar1>(RuntimeNewObject(MenuBar1::Lookup())), "the menu bar");
        bar->Constructor();
        MenuBar1::implicitInstance = bar;
    }
    return MenuBar1::implicitInstance;
}
