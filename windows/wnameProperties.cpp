/*
 * Holds the naming window's design-time properties as entry tables and encodes them for
 * SetProperties, in the same way as the main window's tables. pushButtonEntries builds the 26
 * entries that both buttons share, while the text field and the label are written out in full. The
 * encoded window set and control sets are made on the first call to their accessors and kept in
 * function-local statics. The control order dataname, PushButton1, PushButton2, Label1 is the
 * order in which wname::CreateControls0 reads the sets by index.
 */
#include "windows/wnameProperties.h"

#include "windows/PropertyTables.h"

namespace wnameProperties {

namespace {

    using namespace PropertyTables;

    // Both buttons carry the same entries in the same order; only these differ.
    std::vector<PropertyEntry> pushButtonEntries(const char* name, int32_t left, int32_t tabIndex, const char* caption)
    {
        // Both buttons sit at Top 71 and measure 80 by 20. Cancel at Left 58 spans to 138, and Do
        // it at 149 spans to 229, so they are 11 apart. Default and Cancel are false on both
        // buttons.
        return {
            { "Name", Str(name) },
            { "Index", Int(SingleControl) },
            { "Left", Int(left) },
            { "Top", Int(71) },
            { "Width", Int(80) },
            { "Height", Int(20) },
            { "LockLeft", Bool(true) },
            { "LockTop", Bool(true) },
            { "LockRight", Bool(false) },
            { "LockBottom", Bool(false) },
            { "TabPanelIndex", Int(0) },
            { "TabIndex", Int(tabIndex) },
            { "TabStop", Bool(true) },
            { "Caption", Str(caption) },
            { "Default", Bool(false) },
            { "Cancel", Bool(false) },
            { "Enabled", Bool(true) },
            { "Visible", Bool(true) },
            { "HelpTag", Str("") },
            { "AutoDeactivate", Bool(true) },
            { "ButtonStyle", Int(0) },
            { "TextFont", Str("System") },
            { "Bold", Bool(false) },
            { "Italic", Bool(false) },
            { "Underline", Bool(false) },
            { "InitialParent", Str("") },
        };
    }

    // At 287 by 102, the window holds the label from 13 to 33 down, the field from 40 to 62 and
    // the buttons from 71 to 91. Resizeable and LiveResize are true here, but false in the main
    // window.
    const std::vector<PropertyEntry> Window = {
        { "Placement", Int(3) },
        { "Width", Int(287) },
        { "Height", Int(102) },
        { "MinWidth", Int(64) },
        { "MinHeight", Int(64) },
        { "MaxWidth", Int(32000) },
        { "MaxHeight", Int(32000) },
        { "Frame", Int(8) },
        { "Composite", Bool(false) },
        { "HasBackColor", Bool(false) },
        { "BackColor", Rgb(0xFFFFFF) },
        { "Title", Str("SET NAME FOR EXE") },
        { "Visible", Bool(true) },
        { "FullScreen", Bool(false) },
        { "MenuBarVisible", Bool(true) },
        { "CloseButton", Bool(true) },
        { "Resizeable", Bool(true) },
        { "LiveResize", Bool(true) },
        { "MaximizeButton", Bool(false) },
        { "MinimizeButton", Bool(true) },
        { "MacProcID", Int(0) },
    };

    // Text is empty, so each newly made naming window opens with an empty field. TabIndex 0 places
    // the field ahead of the buttons' 1 and 2 and the label's 3.
    const std::vector<PropertyEntry> dataname = {
        { "Name", Str("dataname") },
        { "Index", Int(SingleControl) },
        { "Left", Int(16) },
        { "Top", Int(40) },
        { "Width", Int(251) },
        { "Height", Int(22) },
        { "LockLeft", Bool(true) },
        { "LockTop", Bool(true) },
        { "LockRight", Bool(false) },
        { "LockBottom", Bool(false) },
        { "TabPanelIndex", Int(0) },
        { "TabIndex", Int(0) },
        { "TabStop", Bool(true) },
        { "Border", Bool(true) },
        { "Password", Bool(false) },
        { "UseFocusRing", Bool(true) },
        { "TextColor", Rgb(0x000000) },
        { "BackColor", Rgb(0xFFFFFF) },
        { "Enabled", Bool(true) },
        { "Format", Str("") },
        { "Visible", Bool(true) },
        { "HelpTag", Str("") },
        { "AutoDeactivate", Bool(true) },
        { "TextFont", Str("System") },
        { "Bold", Bool(false) },
        { "Italic", Bool(false) },
        { "Underline", Bool(false) },
        { "CueText", Str("") },
        { "Text", Str("") },
        { "Mask", Str("") },
        { "ReadOnly", Bool(false) },
        { "LimitText", Int(0) },
        { "AcceptTabs", Bool(false) },
        { "Alignment", Int(0) },
        { "AutomaticallyCheckSpelling", Bool(false) },
        { "DataSource", Str("") },
        { "DataField", Str("") },
    };

    // Unlike the other three controls, the label carries no TabStop entry. Its Text is the prompt
    // shown above the field.
    const std::vector<PropertyEntry> Label1 = {
        { "Name", Str("Label1") },
        { "Index", Int(SingleControl) },
        { "Left", Int(16) },
        { "Top", Int(13) },
        { "Width", Int(251) },
        { "Height", Int(20) },
        { "LockLeft", Bool(true) },
        { "LockTop", Bool(true) },
        { "LockRight", Bool(false) },
        { "LockBottom", Bool(false) },
        { "TabPanelIndex", Int(0) },
        { "TabIndex", Int(3) },
        { "Text", Str("Set a name for this executable") },
        { "TextAlign", Int(1) },
        { "TextColor", Rgb(0x000000) },
        { "Multiline", Bool(false) },
        { "Enabled", Bool(true) },
        { "Visible", Bool(true) },
        { "Selectable", Bool(false) },
        { "Transparent", Bool(false) },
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

// Returns the table that windowSet encodes.
const std::vector<PropertyEntry>& windowEntries() { return Window; }

const std::string& windowSet()
{
    // Encoded once, on the first call; the initialiser runs only once even with concurrent
    // callers.
    static const std::string set = EncodePropertySet(Window);
    return set;
}

const std::vector<std::vector<PropertyEntry>>& controlEntries()
{
    // The buttons' tables are built here on the first call, and position i becomes sets[i] in
    // wname::CreateControls0.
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
    // encodeEach keeps the order, so sets[i] encodes entries[i].
    static const std::vector<std::string> sets = PropertyTables::encodeEach(controlEntries());
    return sets;
}

}
