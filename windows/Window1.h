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

    // An import from its drop to the end of its naming window. The drop
    // begins it once its copy lies in the drive folder; the naming window
    // then awaits a name until "Do it" takes one (Mainthread finishes the
    // import from there) or the window closes without one.
    // Sets filecopy to the copy's name; the import now awaits a name.
    void beginImport(const std::string& copy);
    bool awaitingName() const { return m_awaitingName; }
    // "Do it" has accepted the typed text: it becomes exename, and the
    // import no longer awaits a name.
    void takeName(const std::string& typed);
    // The naming window has closed. An import that still awaits a name ends
    // unfinished: its copy leaves the drive folder and filecopy is emptied.
    // After takeName, or with no import at all, nothing happens.
    void abandonImportIfUnnamed();
    // Renames the dropped copy and moves it into the executables folder.
    void Mainthread();
    // Refills the executable list from the executables folder.
    void Checkforexes();

    // The executable list's operations for the roads: the selected row's
    // text, the sentinel test, and selecting the sentinel row.
    std::string selectedExecutable();
    bool sentinelSelected();
    void selectSentinel();

private:
    bool m_awaitingName = false;

    // Mainthread's steps on the files, without the ending that every way
    // out of them shares.
    void renameAndMoveCopy();
};

// The sentinel row of the executable list.
inline constexpr const char* SelectExecutableRow = "Select executable";

// The open main window, made (constructed and shown) when none is open.
// Inside members of Window1 and wname write ::Window1() for this accessor.
Ref<class Window1> Window1();
