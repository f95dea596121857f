/*
 * Holds the main window's design-time properties as entry tables and encodes them for
 * SetProperties. rectEntries builds the 18 entries that every control with bounds starts with, and
 * bevelButtonEntries appends 20 more for a button. The image wells use rectEntries alone, and the
 * popup is written out in full. Each set accessor encodes its tables on its first call into a
 * function-local static and returns that same string afterwards. The order of controlEntries is
 * the order in which Window1::CreateControls0 reads the sets by index.
 */
#include "windows/Window1Properties.h"

#include "windows/PropertyTables.h"

namespace Window1Properties {

namespace {

    using namespace PropertyTables;

    // The entries every control with bounds carries first, and all an image
    // well carries.
    std::vector<PropertyEntry> rectEntries(const char* name, int32_t left, int32_t top, int32_t width, int32_t height,
        int32_t tabIndex, const char* initialParent)
    {
        // Entries go to EncodePropertySet in this order. For example, ImageWell2 at Left 10 with
        // Width 182 ends at 192 across, and at Top 141 with Height 85 ends at 226 down.
        return {
            { "Name", Str(name) },
            { "Index", Int(SingleControl) },
            { "Left", Int(left) },
            { "Top", Int(top) },
            { "Width", Int(width) },
            { "Height", Int(height) },
            { "LockLeft", Bool(true) },
            { "LockTop", Bool(true) },
            { "LockRight", Bool(false) },
            { "LockBottom", Bool(false) },
            { "TabPanelIndex", Int(0) },
            { "TabIndex", Int(tabIndex) },
            { "TabStop", Bool(true) },
            { "InitialParent", Str(initialParent) },
            { "Visible", Bool(true) },
            { "HelpTag", Str("") },
            { "AutoDeactivate", Bool(true) },
            { "Enabled", Bool(true) },
        };
    }

    // A bevel button carries an image well's entries, then its own; the three
    // buttons differ only in caption, bevel and stored background colour.
    std::vector<PropertyEntry> bevelButtonEntries(
        std::vector<PropertyEntry> rect, const char* caption, int32_t bevel, uint32_t backColor)
    {
        // rect is taken by value and extended in place, which gives each button 38 entries. Rgb
        // splits the colour into bytes: 0x4CB030 becomes red 76, green 176, blue 48. HasBackColor
        // stays false on all three buttons.
        rect.insert(rect.end(),
            {
                { "Caption", Str(caption) },
                { "CaptionAlign", Int(3) },
                { "CaptionPlacement", Int(1) },
                { "CaptionDelta", Int(0) },
                { "IconAlign", Int(0) },
                { "IconDX", Int(0) },
                { "IconDY", Int(0) },
                { "Bevel", Int(bevel) },
                { "HasMenu", Int(0) },
                { "HasBackColor", Bool(false) },
                { "BackColor", Rgb(backColor) },
                { "TextColor", Rgb(0x000000) },
                { "Value", Bool(false) },
                { "MenuValue", Int(0) },
                { "ButtonType", Int(0) },
                { "AcceptFocus", Bool(false) },
                { "TextFont", Str("System") },
                { "Bold", Bool(false) },
                { "Italic", Bool(false) },
                { "Underline", Bool(false) },
            });
        // Returning the by-value parameter moves the vector out.
        return rect;
    }

    // Unlike the naming window's table, this one has Resizeable and LiveResize false and Composite
    // true.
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

    // The buttons lie inside ImageWell2's rectangle, which runs from 10 to 192 across and 141 to
    // 226 down. BevelButton2 spans 44 to 158 across and 158 to 180 down, and BevelButton3 spans
    // 190 to 212 down.
    const std::vector<PropertyEntry> ImageWell2 = rectEntries("ImageWell2", 10, 141, 182, 85, 4, "");
    const std::vector<PropertyEntry> BevelButton2
        = bevelButtonEntries(rectEntries("BevelButton2", 44, 158, 114, 22, 0, "ImageWell2"), "Run!", 3, 0x4CB030);
    const std::vector<PropertyEntry> BevelButton3
        = bevelButtonEntries(rectEntries("BevelButton3", 44, 190, 114, 22, 1, "ImageWell2"), "Delete", 3, 0x000000);
    // ImageWell1 runs from 14 to 99 down, with BevelButton1 inside it at 21 to 182 across and 25
    // to 88 down. The selector, at Top 109, sits between the two wells.
    const std::vector<PropertyEntry> ImageWell1 = rectEntries("ImageWell1", 10, 14, 182, 85, 0, "");
    const std::vector<PropertyEntry> BevelButton1 = bevelButtonEntries(
        rectEntries("BevelButton1", 21, 25, 161, 63, 0, "ImageWell1"), "Drag here the .exe", 0, 0x000000);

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

// Returns the same table that windowSet encodes.
const std::vector<PropertyEntry>& windowEntries() { return Window; }

const std::string& windowSet()
{
    // Encoded on the first call only. C++ runs a function-local static initialiser once even with
    // concurrent callers, and the returned reference stays valid until the program ends.
    static const std::string set = EncodePropertySet(Window);
    return set;
}

const std::vector<std::vector<PropertyEntry>>& controlEntries()
{
    // Copies the six tables in creation order, so position i here becomes sets[i] in
    // Window1::CreateControls0.
    static const std::vector<std::vector<PropertyEntry>> entries
        = { ImageWell2, BevelButton2, BevelButton3, ImageWell1, BevelButton1, Selector };
    return entries;
}

const std::vector<std::string>& controlSets()
{
    // encodeEach keeps the order, so sets[i] is the encoding of entries[i].
    static const std::vector<std::string> sets = PropertyTables::encodeEach(controlEntries());
    return sets;
}

} // namespace Window1Properties
