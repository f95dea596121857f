#include "windows/wname.h"

#include "framework/properties/PropertySet.h"
#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Exceptions.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TextField.h"
#include "windows/ControlCreation.h"
#include "windows/wnameProperties.h"

#include <vector>

namespace {

// The control-creation sequence: make, construct and register the control,
// then reach it only through the window by its name, give it its text unit
// (always before its property set) and apply the set.
template <class Control> Ref<Control> CreateControl(Window& window, const char* name, const std::string& properties)
{
    addNewControl<Control>(window, name);
    const Ref<Control> control = Present(controlNamed<Control>(window, name), name);
    control->setTextUnit(0);
    SetProperties(*control, properties);
    return control;
}

// Carries a click of the button to the window's handler.
void WireAction(class wname& window, PushButton& button, void (wname::*handler)(PushButton&))
{
    wire(window, button, PushButton::ActionEvent, AddHandlerStub15, IM_InvokePushButton, MethodHandler(handler),
        SignaturePushButton);
}

} // namespace

const ClassRecord& wname::Lookup() { return RuntimeClassRecordFor<wname>("wname.wname", Window::Lookup()); }

// Unlike the main window, the naming window has no backdrop and no menu bar
// of its own: its design-time properties are all it needs.
void wname::Layout() { SetProperties(*this, wnameProperties::windowSet()); }

void wname::CreateControls() { CreateControls0(); }

void wname::CreateControls0()
{
    const std::vector<std::string>& sets = wnameProperties::controlSets();
    CreateControl<TextField>(*this, "dataname", sets[0]);
    WireAction(*this, *CreateControl<PushButton>(*this, "PushButton1", sets[1]), &wname::PushButton1_Action);
    WireAction(*this, *CreateControl<PushButton>(*this, "PushButton2", sets[2]), &wname::PushButton2_Action);
    CreateControl<Label>(*this, "Label1", sets[3]);
}

Ref<TextField> wname::dataname() { return controlNamed<TextField>(*this, "dataname"); }
Ref<PushButton> wname::PushButton1() { return controlNamed<PushButton>(*this, "PushButton1"); }
Ref<PushButton> wname::PushButton2() { return controlNamed<PushButton>(*this, "PushButton2"); }
Ref<Label> wname::Label1() { return controlNamed<Label>(*this, "Label1"); }

// The naming window is found again by its class name text while it is open;
// once closed, the next call makes a fresh one with an empty name field.
Ref<class wname> wname() { return implicitWindow<class wname>("wname.wname", "a new naming window"); }
