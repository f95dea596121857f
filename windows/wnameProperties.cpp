#include "windows/wnameProperties.h"

#include <cstdint>
#include <limits>

namespace wnameProperties {

namespace {

    PropertyEntry Integer(const char* name, int32_t value) { return { name, value }; }
    PropertyEntry Boolean(const char* name, bool value) { return { name, value }; }
    PropertyEntry String(const char* name, const char* value) { return { name, std::string(value) }; }
    PropertyEntry Rgb(const char* name, uint8_t red, uint8_t green, uint8_t blue)
    {
        return { name, Color { red, green, blue } };
    }

    // Marks a control that is not a member of a control array.
    constexpr int32_t SingleControl = std::numeric_limits<int32_t>::min();

    // Both buttons carry the same entries in the same order; only these differ.
    std::vector<PropertyEntry> pushButtonEntries(const char* name, int32_t left, int32_t tabIndex, const char* caption)
    {
        return {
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
        };
    }

    const std::vector<PropertyEntry> Window = {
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
    };

    const std::vector<PropertyEntry> dataname = {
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
    };

    const std::vector<PropertyEntry> Label1 = {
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
    static const std::vector<std::vector<PropertyEntry>> entries = {
        dataname,
        pushButtonEntries("PushButton1", 149, 1, "Do it"),
        pushButtonEntries("PushButton2", 58, 2, "Cancel"),
        Label1,
    };
    return entries;
}

const std::vector<std::string>& controlSets()
{
    static const std::vector<std::string> sets = [] {
        std::vector<std::string> encoded;
        for (const std::vector<PropertyEntry>& entries : controlEntries())
            encoded.push_back(EncodePropertySet(entries));
        return encoded;
    }();
    return sets;
}

}
