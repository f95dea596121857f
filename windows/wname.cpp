#include "windows/wname.h"

#include "framework/properties/PropertySet.h"
#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Exceptions.h"
#include "framework/ui/Label.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/TextField.h"
#include "windows/ControlCreation.h"

#include <vector>

namespace {

PropertyEntry Integer(const char* name, int32_t value) { return { name, value }; }
PropertyEntry Boolean(const char* name, bool value) { return { name, value }; }
PropertyEntry String(const char* name, const char* value) { return { name, std::string(value) }; }
PropertyEntry Rgb(const char* name, uint8_t red, uint8_t green, uint8_t blue)
{
    return { name, Color { red, green, blue } };
}

// Marks a control that is not a member of a control array.
constexpr int32_t SingleControl = -2147483647 - 1;

// Both buttons carry the same entries in the same order; only these differ.
std::string PushButtonProperties(const char* name, int32_t left, int32_t tabIndex, const char* caption)
{
    return EncodePropertySet({
        String("Name", name),
        Integer("Index", SingleControl),
        Integer("Left", left),
        Integer("Top", 71),
        Integer("Width", 80),
        Integer("Height", 20),
        Boolean("LockLeft", true),
        Boolean("LockTop", true),
        Boolean("LockRight", false),
        Boolean("LockBottom", false),
        Integer("TabPanelIndex", 0),
        Integer("TabIndex", tabIndex),
        Boolean("TabStop", true),
        String("Caption", caption),
        Boolean("Default", false),
        Boolean("Cancel", false),
        Boolean("Enabled", true),
        Boolean("Visible", true),
        String("HelpTag", ""),
        Boolean("AutoDeactivate", true),
        Integer("ButtonStyle", 0),
        String("TextFont", "System"),
        Boolean("Bold", false),
        Boolean("Italic", false),
        Boolean("Underline", false),
        String("InitialParent", ""),
    });
}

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

const std::string& wname::WindowProperties()
{
    static const std::string set = EncodePropertySet({
        Integer("Placement", 3),
        Integer("Width", 287),
        Integer("Height", 102),
        Integer("MinWidth", 64),
        Integer("MinHeight", 64),
        Integer("MaxWidth", 32000),
        Integer("MaxHeight", 32000),
        Integer("Frame", 8),
        Boolean("Composite", false),
        Boolean("HasBackColor", false),
        Rgb("BackColor", 0xFF, 0xFF, 0xFF),
        String("Title", "SET NAME FOR EXE"),
        Boolean("Visible", true),
        Boolean("FullScreen", false),
        Boolean("MenuBarVisible", true),
        Boolean("CloseButton", true),
        Boolean("Resizeable", true),
        Boolean("LiveResize", true),
        Boolean("MaximizeButton", false),
        Boolean("MinimizeButton", true),
        Integer("MacProcID", 0),
    });
    return set;
}

const std::string& wname::DatanameProperties()
{
    static const std::string set = EncodePropertySet({
        String("Name", "dataname"),
        Integer("Index", SingleControl),
        Integer("Left", 16),
        Integer("Top", 40),
        Integer("Width", 251),
        Integer("Height", 22),
        Boolean("LockLeft", true),
        Boolean("LockTop", true),
        Boolean("LockRight", false),
        Boolean("LockBottom", false),
        Integer("TabPanelIndex", 0),
        Integer("TabIndex", 0),
        Boolean("TabStop", true),
        Boolean("Border", true),
        Boolean("Password", false),
        Boolean("UseFocusRing", true),
        Rgb("TextColor", 0x00, 0x00, 0x00),
        Rgb("BackColor", 0xFF, 0xFF, 0xFF),
        Boolean("Enabled", true),
        String("Format", ""),
        Boolean("Visible", true),
        String("HelpTag", ""),
        Boolean("AutoDeactivate", true),
        String("TextFont", "System"),
        Boolean("Bold", false),
        Boolean("Italic", false),
        Boolean("Underline", false),
        String("CueText", ""),
        String("Text", ""),
        String("Mask", ""),
        Boolean("ReadOnly", false),
        Integer("LimitText", 0),
        Boolean("AcceptTabs", false),
        Integer("Alignment", 0),
        Boolean("AutomaticallyCheckSpelling", false),
        String("DataSource", ""),
        String("DataField", ""),
    });
    return set;
}

const std::string& wname::PushButton1Properties()
{
    static const std::string set = PushButtonProperties("PushButton1", 149, 1, "Do it");
    return set;
}

const std::string& wname::PushButton2Properties()
{
    static const std::string set = PushButtonProperties("PushButton2", 58, 2, "Cancel");
    return set;
}

const std::string& wname::Label1Properties()
{
    static const std::string set = EncodePropertySet({
        String("Name", "Label1"),
        Integer("Index", SingleControl),
        Integer("Left", 16),
        Integer("Top", 13),
        Integer("Width", 251),
        Integer("Height", 20),
        Boolean("LockLeft", true),
        Boolean("LockTop", true),
        Boolean("LockRight", false),
        Boolean("LockBottom", false),
        Integer("TabPanelIndex", 0),
        Integer("TabIndex", 3),
        String("Text", "Set a name for this executable"),
        Integer("TextAlign", 1),
        Rgb("TextColor", 0x00, 0x00, 0x00),
        Boolean("Multiline", false),
        Boolean("Enabled", true),
        Boolean("Visible", true),
        Boolean("Selectable", false),
        Boolean("Transparent", false),
        String("HelpTag", ""),
        Boolean("AutoDeactivate", true),
        String("TextFont", "System"),
        Boolean("Bold", false),
        Boolean("Italic", false),
        Boolean("Underline", false),
        String("DataSource", ""),
        String("DataField", ""),
        String("InitialParent", ""),
    });
    return set;
}

// Unlike the main window, the naming window has no backdrop and no menu bar
// of its own: its design-time properties are all it needs.
void wname::Layout() { SetProperties(*this, WindowProperties()); }

void wname::CreateControls() { CreateControls0(); }

void wname::CreateControls0()
{
    CreateControl<TextField>(*this, "dataname", DatanameProperties());
    WireAction(
        *this, *CreateControl<PushButton>(*this, "PushButton1", PushButton1Properties()), &wname::PushButton1_Action);
    WireAction(
        *this, *CreateControl<PushButton>(*this, "PushButton2", PushButton2Properties()), &wname::PushButton2_Action);
    CreateControl<Label>(*this, "Label1", Label1Properties());
}

Ref<TextField> wname::dataname() { return controlNamed<TextField>(*this, "dataname"); }
Ref<PushButton> wname::PushButton1() { return controlNamed<PushButton>(*this, "PushButton1"); }
Ref<PushButton> wname::PushButton2() { return controlNamed<PushButton>(*this, "PushButton2"); }
Ref<Label> wname::Label1() { return controlNamed<Label>(*this, "Label1"); }

// The naming window is found again by its class name text while it is open;
// once closed, the next call makes a fresh one with an empty name field.
Ref<class wname> wname() { return implicitWindow<class wname>("wname.wname", "a new naming window"); }
