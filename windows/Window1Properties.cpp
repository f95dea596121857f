#include "windows/Window1Properties.h"

#include <cstdint>
#include <limits>

namespace Window1Properties {

namespace {

    PropertyValue Int(int32_t value) { return value; }
    PropertyValue Bool(bool value) { return value; }
    PropertyValue Str(const char* value) { return std::string(value); }
    PropertyValue Rgb(uint32_t rgb)
    {
        return Color { static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb) };
    }

    // Marks a control that is not a member of a control array.
    constexpr int32_t SingleControl = std::numeric_limits<int32_t>::min();

    const std::vector<PropertyEntry> Window = {
        { "Placement", Int(2) },
        { "Width", Int(202) },
        { "Height", Int(238) },
        { "MinWidth", Int(64) },
        { "MinHeight", Int(64) },
        { "MaxWidth", Int(32000) },
        { "MaxHeight", Int(32000) },
        { "Frame", Int(0) },
        { "Composite", Bool(true) },
        { "HasBackColor", Bool(false) },
        { "BackColor", Rgb(0xFFFFFF) },
        { "Title", Str("Bindlo[z]") },
        { "Visible", Bool(true) },
        { "FullScreen", Bool(false) },
        { "MenuBarVisible", Bool(true) },
        { "CloseButton", Bool(true) },
        { "Resizeable", Bool(false) },
        { "LiveResize", Bool(false) },
        { "MaximizeButton", Bool(false) },
        { "MinimizeButton", Bool(true) },
        { "MacProcID", Int(0) },
    };

    const std::vector<PropertyEntry> ImageWell2 = {
        { "Name", Str("ImageWell2") },
        { "Index", Int(SingleControl) },
        { "Left", Int(10) },
        { "Top", Int(141) },
        { "Width", Int(182) },
        { "Height", Int(85) },
        { "LockLeft", Bool(true) },
        { "LockTop", Bool(true) },
        { "LockRight", Bool(false) },
        { "LockBottom", Bool(false) },
        { "TabPanelIndex", Int(0) },
        { "TabIndex", Int(4) },
        { "TabStop", Bool(true) },
        { "InitialParent", Str("") },
        { "Visible", Bool(true) },
        { "HelpTag", Str("") },
        { "AutoDeactivate", Bool(true) },
        { "Enabled", Bool(true) },
    };

    const std::vector<PropertyEntry> BevelButton2 = {
        { "Name", Str("BevelButton2") },
        { "Index", Int(SingleControl) },
        { "Left", Int(44) },
        { "Top", Int(158) },
        { "Width", Int(114) },
        { "Height", Int(22) },
        { "LockLeft", Bool(true) },
        { "LockTop", Bool(true) },
        { "LockRight", Bool(false) },
        { "LockBottom", Bool(false) },
        { "TabPanelIndex", Int(0) },
        { "TabIndex", Int(0) },
        { "TabStop", Bool(true) },
        { "InitialParent", Str("ImageWell2") },
        { "Visible", Bool(true) },
        { "HelpTag", Str("") },
        { "AutoDeactivate", Bool(true) },
        { "Enabled", Bool(true) },
        { "Caption", Str("Run!") },
        { "CaptionAlign", Int(3) },
        { "CaptionPlacement", Int(1) },
        { "CaptionDelta", Int(0) },
        { "IconAlign", Int(0) },
        { "IconDX", Int(0) },
        { "IconDY", Int(0) },
        { "Bevel", Int(3) },
        { "HasMenu", Int(0) },
        { "HasBackColor", Bool(false) },
        { "BackColor", Rgb(0x4CB030) },
        { "TextColor", Rgb(0x000000) },
        { "Value", Bool(false) },
        { "MenuValue", Int(0) },
        { "ButtonType", Int(0) },
        { "AcceptFocus", Bool(false) },
        { "TextFont", Str("System") },
        { "Bold", Bool(false) },
        { "Italic", Bool(false) },
        { "Underline", Bool(false) },
    };

    const std::vector<PropertyEntry> BevelButton3 = {
        { "Name", Str("BevelButton3") },
        { "Index", Int(SingleControl) },
        { "Left", Int(44) },
        { "Top", Int(190) },
        { "Width", Int(114) },
        { "Height", Int(22) },
        { "LockLeft", Bool(true) },
        { "LockTop", Bool(true) },
        { "LockRight", Bool(false) },
        { "LockBottom", Bool(false) },
        { "TabPanelIndex", Int(0) },
        { "TabIndex", Int(1) },
        { "TabStop", Bool(true) },
        { "InitialParent", Str("ImageWell2") },
        { "Visible", Bool(true) },
        { "HelpTag", Str("") },
        { "AutoDeactivate", Bool(true) },
        { "Enabled", Bool(true) },
        { "Caption", Str("Delete") },
        { "CaptionAlign", Int(3) },
        { "CaptionPlacement", Int(1) },
        { "CaptionDelta", Int(0) },
        { "IconAlign", Int(0) },
        { "IconDX", Int(0) },
        { "IconDY", Int(0) },
        { "Bevel", Int(3) },
        { "HasMenu", Int(0) },
        { "HasBackColor", Bool(false) },
        { "BackColor", Rgb(0x000000) },
        { "TextColor", Rgb(0x000000) },
        { "Value", Bool(false) },
        { "MenuValue", Int(0) },
        { "ButtonType", Int(0) },
        { "AcceptFocus", Bool(false) },
        { "TextFont", Str("System") },
        { "Bold", Bool(false) },
        { "Italic", Bool(false) },
        { "Underline", Bool(false) },
    };

    const std::vector<PropertyEntry> ImageWell1 = {
        { "Name", Str("ImageWell1") },
        { "Index", Int(SingleControl) },
        { "Left", Int(10) },
        { "Top", Int(14) },
        { "Width", Int(182) },
        { "Height", Int(85) },
        { "LockLeft", Bool(true) },
        { "LockTop", Bool(true) },
        { "LockRight", Bool(false) },
        { "LockBottom", Bool(false) },
        { "TabPanelIndex", Int(0) },
        { "TabIndex", Int(0) },
        { "TabStop", Bool(true) },
        { "InitialParent", Str("") },
        { "Visible", Bool(true) },
        { "HelpTag", Str("") },
        { "AutoDeactivate", Bool(true) },
        { "Enabled", Bool(true) },
    };

    const std::vector<PropertyEntry> BevelButton1 = {
        { "Name", Str("BevelButton1") },
        { "Index", Int(SingleControl) },
        { "Left", Int(21) },
        { "Top", Int(25) },
        { "Width", Int(161) },
        { "Height", Int(63) },
        { "LockLeft", Bool(true) },
        { "LockTop", Bool(true) },
        { "LockRight", Bool(false) },
        { "LockBottom", Bool(false) },
        { "TabPanelIndex", Int(0) },
        { "TabIndex", Int(0) },
        { "TabStop", Bool(true) },
        { "InitialParent", Str("ImageWell1") },
        { "Visible", Bool(true) },
        { "HelpTag", Str("") },
        { "AutoDeactivate", Bool(true) },
        { "Enabled", Bool(true) },
        { "Caption", Str("Drag here the .exe") },
        { "CaptionAlign", Int(3) },
        { "CaptionPlacement", Int(1) },
        { "CaptionDelta", Int(0) },
        { "IconAlign", Int(0) },
        { "IconDX", Int(0) },
        { "IconDY", Int(0) },
        { "Bevel", Int(0) },
        { "HasMenu", Int(0) },
        { "HasBackColor", Bool(false) },
        { "BackColor", Rgb(0x000000) },
        { "TextColor", Rgb(0x000000) },
        { "Value", Bool(false) },
        { "MenuValue", Int(0) },
        { "ButtonType", Int(0) },
        { "AcceptFocus", Bool(false) },
        { "TextFont", Str("System") },
        { "Bold", Bool(false) },
        { "Italic", Bool(false) },
        { "Underline", Bool(false) },
    };

    // The popup's order differs from the buttons': Enabled stands before
    // InitialValue, and InitialParent comes last.
    const std::vector<PropertyEntry> Selector = {
        { "Name", Str("selector") },
        { "Index", Int(SingleControl) },
        { "Left", Int(10) },
        { "Top", Int(109) },
        { "Width", Int(182) },
        { "Height", Int(20) },
        { "LockLeft", Bool(true) },
        { "LockTop", Bool(true) },
        { "LockRight", Bool(false) },
        { "LockBottom", Bool(false) },
        { "TabPanelIndex", Int(0) },
        { "TabIndex", Int(1) },
        { "TabStop", Bool(true) },
        { "Enabled", Bool(true) },
        { "InitialValue", Str("Select executable") },
        { "ListIndex", Int(0) },
        { "Visible", Bool(true) },
        { "HelpTag", Str("") },
        { "AutoDeactivate", Bool(true) },
        { "TextFont", Str("System") },
        { "Bold", Bool(false) },
        { "Italic", Bool(false) },
        { "Underline", Bool(false) },
        { "DataSource", Str("") },
        { "DataField", Str("") },
        { "InitialParent", Str("") },
    };

} // namespace

const std::vector<PropertyEntry>& windowEntries() { return Window; }

const std::string& windowSet()
{
    static const std::string set = EncodePropertySet(Window);
    return set;
}

const std::vector<std::vector<PropertyEntry>>& controlEntries()
{
    static const std::vector<std::vector<PropertyEntry>> entries
        = { ImageWell2, BevelButton2, BevelButton3, ImageWell1, BevelButton1, Selector };
    return entries;
}

const std::vector<std::string>& controlSets()
{
    static const std::vector<std::string> sets = [] {
        std::vector<std::string> encoded;
        for (const auto& entries : controlEntries())
            encoded.push_back(EncodePropertySet(entries));
        return encoded;
    }();
    return sets;
}

} // namespace Window1Properties
