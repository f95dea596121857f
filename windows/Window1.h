#pragma once

#include "framework/ui/Window.h"

#include <cstdint>
#include <string>

class BevelButton;
class DragItem;
class ImageWell;
class MenuItem;
class PopupMenu;
class QuitMenuItem;

// The main window: the executable list, the drop target and the "Run!" and
// "Delete" buttons. Its four texts carry an import and a run from one handler
// to the next.
class Window1 : public Window {
public:
    static const ClassRecord& Lookup();

    // Working state; all four start empty.
    std::string plistcode;
    std::string exename;
    std::string filecopy;
    std::string newname;

    // Where an import stands: idle, or its copy lies in the drive folder
    // while the naming window awaits a name for it.
    enum class ImportState { Idle, AwaitingName };
    ImportState importState = ImportState::Idle;

    // Construction hooks.
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    // Control accessors.
    Ref<ImageWell> ImageWell2();
    Ref<BevelButton> BevelButton2();
    Ref<BevelButton> BevelButton3();
    Ref<ImageWell> ImageWell1();
    Ref<BevelButton> BevelButton1();
    Ref<PopupMenu> selector();

    // Control handlers.
    void BevelButton2_Action(BevelButton& sender);
    void BevelButton3_Action(BevelButton& sender);
    void BevelButton1_Open(BevelButton& sender);
    void BevelButton1_DropObject(BevelButton& sender, DragItem& item, int32_t action);

    // Menu-item accessors.
    Ref<MenuItem> EditMenu();
    Ref<MenuItem> EditSelectAll();
    Ref<MenuItem> UntitledMenu0();
    Ref<MenuItem> EditClear();
    Ref<MenuItem> EditPaste();
    Ref<MenuItem> EditCopy();
    Ref<MenuItem> EditCut();
    Ref<MenuItem> UntitledMenu1();
    Ref<MenuItem> EditUndo();
    Ref<MenuItem> FileMenu();
    Ref<QuitMenuItem> FileQuit();

    // Window events.
    void Event_Close() override;
    void Event_Open() override;

    // Renames the dropped copy and moves it into the executables folder.
    void Mainthread();
    // Sets the import state back to idle; every way out of the naming window
    // calls it. Yields whether the import was awaiting a name until then.
    bool stopAwaitingName();
    // Ends an import that did not finish: removes its copy from the drive
    // folder and empties filecopy.
    void abandonImport();
    // Refills the executable list from the executables folder.
    void Checkforexes();

    // The executable list's operations for the roads: the selected row's
    // text, the sentinel test, and selecting the sentinel row.
    std::string selectedExecutable();
    bool sentinelSelected();
    void selectSentinel();

private:
    // Mainthread's steps on the files, without the ending that every way
    // out of them shares.
    void renameAndMoveCopy();
};

// The sentinel row of the executable list.
inline constexpr const char* SelectExecutableRow = "Select executable";

// The open main window, made (constructed and shown) when none is open.
// Inside members of Window1 and wname write ::Window1() for this accessor.
Ref<class Window1> Window1();
