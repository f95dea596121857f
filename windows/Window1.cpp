/*
 * Builds the main window and gives access to its parts. Layout sets the backdrop, the menu bar and
 * the window's encoded property set. CreateControls0 then makes the six controls one after
 * another. Each control takes the encoded set at its position in Window1Properties::controlSets,
 * and the bevel buttons also get their handlers. No control or menu item is held in a field: each
 * accessor looks its control up by name in the window, or its item by name in the menu bar, on
 * every call.
 */
#include "windows/Window1.h"

#include "app/MenuBar1.h"
#include "app/fondo.h"
#include "framework/properties/PropertySet.h"
#include "framework/runtime/ClassRecord.h"
#include "framework/ui/Application.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/ImageWell.h"
#include "framework/ui/MenuItem.h"
#include "framework/ui/PopupMenu.h"
#include "windows/ControlCreation.h"
#include "windows/Window1Properties.h"
#include "windows/Wiring.h"

#include <string>

namespace {

// Hands the control to Present with a message that names it, for example "the control selector of
// the main window".
template <class Control> Ref<Control> present(Ref<Control> control, const char* name)
{
    return Present(std::move(control), std::string("the control ") + name + " of the main window");
}

// The menu bar must be present. The item found under the name is then cast to Item through
// RuntimeCheckCast, so FileQuit asks for QuitMenuItem where the others ask for MenuItem.
template <class Item> Ref<Item> menuItemNamed(const Window& window, const char* name)
{
    const Ref<::MenuBar> bar = Present(window.MenuBar(), "the main window's menu bar");
    return RuntimeCheckCast<Item>(bar->Lookup(name));
}

} // namespace

// The class name text "Window1.Window1" is the same one that the Window1() accessor and the naming
// window's close handler use to find this window.
const ClassRecord& Window1::Lookup() { return RuntimeClassRecordFor<Window1>("Window1.Window1", Window::Lookup()); }

// The backdrop is passed as it comes: without fondo.png the window is the
// same, only without a picture.
void Window1::Layout()
{
    setBackdrop(fondo());
    setMenuBar(::MenuBar1());
    SetProperties(*this, Window1Properties::windowSet());
}

void Window1::CreateControls() { CreateControls0(); }

// Each control gets its text unit before its property set, and its handlers
// right after it, before the next control is made. Image wells bear no text.
void Window1::CreateControls0()
{
    // The sets are taken by position, so sets[0] to sets[5] must follow the order of
    // Window1Properties::controlEntries. Reordering the creations here or the tables there would
    // give a control another control's properties.
    const std::vector<std::string>& sets = Window1Properties::controlSets();

    // ImageWell2 is made before the two buttons whose sets name it as InitialParent.
    addNewControl<ImageWell>(*this, "ImageWell2");
    SetProperties(*present(ImageWell2(), "ImageWell2"), sets[0]);

    addNewControl<BevelButton>(*this, "BevelButton2");
    present(BevelButton2(), "BevelButton2")->setTextUnit(0);
    SetProperties(*present(BevelButton2(), "BevelButton2"), sets[1]);
    // Stub 17, with the one-argument invoker and signature, fits a handler that takes only the
    // sender.
    wire(*this, *present(BevelButton2(), "BevelButton2"), BevelButton::ActionEvent, AddHandlerStub17,
        IM_InvokeBevelButton, MethodHandler(&Window1::BevelButton2_Action), SignatureBevelButton);

    addNewControl<BevelButton>(*this, "BevelButton3");
    present(BevelButton3(), "BevelButton3")->setTextUnit(0);
    SetProperties(*present(BevelButton3(), "BevelButton3"), sets[2]);
    wire(*this, *present(BevelButton3(), "BevelButton3"), BevelButton::ActionEvent, AddHandlerStub17,
        IM_InvokeBevelButton, MethodHandler(&Window1::BevelButton3_Action), SignatureBevelButton);

    addNewControl<ImageWell>(*this, "ImageWell1");
    SetProperties(*present(ImageWell1(), "ImageWell1"), sets[3]);

    addNewControl<BevelButton>(*this, "BevelButton1");
    present(BevelButton1(), "BevelButton1")->setTextUnit(0);
    SetProperties(*present(BevelButton1(), "BevelButton1"), sets[4]);
    // This Open handler declares the file type the drop target accepts. The DropObject wiring
    // below uses stub 6 and the three-argument invoker and signature to match
    // BevelButton1_DropObject(BevelButton&, DragItem&, int32_t).
    wire(*this, *present(BevelButton1(), "BevelButton1"), RectControl::OpenEvent, AddHandlerStub1, IM_InvokeBevelButton,
        MethodHandler(&Window1::BevelButton1_Open), SignatureBevelButton);
    wire(*this, *present(BevelButton1(), "BevelButton1"), RectControl::DropObjectEvent, AddHandlerStub6,
        IM_InvokeBevelButtonDragItemInt32, MethodHandler(&Window1::BevelButton1_DropObject),
        SignatureBevelButtonDragItemInt32);

    // The selector gets no handler. Its set starts it on the InitialValue "Select executable", the
    // same text that SelectExecutableRow holds.
    addNewControl<PopupMenu>(*this, "selector");
    present(selector(), "selector")->setTextUnit(0);
    SetProperties(*present(selector(), "selector"), sets[5]);
}

// Each name here must match the one given to addNewControl and the Name entry in that control's
// property table.
Ref<ImageWell> Window1::ImageWell2() { return controlNamed<ImageWell>(*this, "ImageWell2"); }
Ref<BevelButton> Window1::BevelButton2() { return controlNamed<BevelButton>(*this, "BevelButton2"); }
Ref<BevelButton> Window1::BevelButton3() { return controlNamed<BevelButton>(*this, "BevelButton3"); }
Ref<ImageWell> Window1::ImageWell1() { return controlNamed<ImageWell>(*this, "ImageWell1"); }
Ref<BevelButton> Window1::BevelButton1() { return controlNamed<BevelButton>(*this, "BevelButton1"); }
Ref<PopupMenu> Window1::selector() { return controlNamed<PopupMenu>(*this, "selector"); }

Ref<MenuItem> Window1::EditMenu() { return menuItemNamed<MenuItem>(*this, "EditMenu"); }
Ref<MenuItem> Window1::EditSelectAll() { return menuItemNamed<MenuItem>(*this, "EditSelectAll"); }
Ref<MenuItem> Window1::UntitledMenu0() { return menuItemNamed<MenuItem>(*this, "UntitledMenu0"); }
Ref<MenuItem> Window1::EditClear() { return menuItemNamed<MenuItem>(*this, "EditClear"); }
Ref<MenuItem> Window1::EditPaste() { return menuItemNamed<MenuItem>(*this, "EditPaste"); }
Ref<MenuItem> Window1::EditCopy() { return menuItemNamed<MenuItem>(*this, "EditCopy"); }
Ref<MenuItem> Window1::EditCut() { return menuItemNamed<MenuItem>(*this, "EditCut"); }
Ref<MenuItem> Window1::UntitledMenu1() { return menuItemNamed<MenuItem>(*this, "UntitledMenu1"); }
Ref<MenuItem> Window1::EditUndo() { return menuItemNamed<MenuItem>(*this, "EditUndo"); }
Ref<MenuItem> Window1::FileMenu() { return menuItemNamed<MenuItem>(*this, "FileMenu"); }
Ref<QuitMenuItem> Window1::FileQuit() { return menuItemNamed<QuitMenuItem>(*this, "FileQuit"); }

// Closing the main window ends the program, also while the naming window is
// open.
void Window1::Event_Close() { Quit(0); }

void Window1::Event_Open() { Checkforexes(); }

// The elaborated specifier class Window1 is needed because this function's own name hides the
// class name.
Ref<class Window1> Window1() { return implicitWindow<class Window1>("Window1.Window1", "the main window"); }
