#pragma once

#include "framework/properties/PropertySet.h"

#include <cstddef>
#include <string>
#include <vector>

// The design-time property sets of the program's two windows and their ten
// controls, as readable tables. The fuzz targets use them twice: every name
// and type that appears here goes into the decoder's property table, and the
// encoded sets are the seeds of the decoder's corpus.
struct NamedPropertySet {
    std::string name;
    std::vector<PropertyEntry> entries;
    std::size_t storedSize;
};

inline std::vector<NamedPropertySet> ProgramPropertySets()
{
    const Color white { 0xFF, 0xFF, 0xFF };
    const Color black { 0, 0, 0 };
    const int32_t single = INT32_MIN;

    auto window = [&](int32_t placement, int32_t width, int32_t height, int32_t frame, bool composite,
                      const char* title, bool resizeable) {
        return std::vector<PropertyEntry> {
            { "Placement", placement },
            { "Width", width },
            { "Height", height },
            { "MinWidth", 64 },
            { "MinHeight", 64 },
            { "MaxWidth", 32000 },
            { "MaxHeight", 32000 },
            { "Frame", frame },
            { "Composite", composite },
            { "HasBackColor", false },
            { "BackColor", white },
            { "Title", std::string(title) },
            { "Visible", true },
            { "FullScreen", false },
            { "MenuBarVisible", true },
            { "CloseButton", true },
            { "Resizeable", resizeable },
            { "LiveResize", resizeable },
            { "MaximizeButton", false },
            { "MinimizeButton", true },
            { "MacProcID", 0 },
        };
    };

    auto bounds = [&](const char* name, int32_t left, int32_t top, int32_t width, int32_t height, int32_t tabIndex) {
        return std::vector<PropertyEntry> {
            { "Name", std::string(name) },
            { "Index", single },
            { "Left", left },
            { "Top", top },
            { "Width", width },
            { "Height", height },
            { "LockLeft", true },
            { "LockTop", true },
            { "LockRight", false },
            { "LockBottom", false },
            { "TabPanelIndex", 0 },
            { "TabIndex", tabIndex },
        };
    };
    auto append = [](std::vector<PropertyEntry> head, const std::vector<PropertyEntry>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };

    auto imageWell = [&](const char* name, int32_t left, int32_t top, int32_t tabIndex) {
        return append(bounds(name, left, top, 182, 85, tabIndex),
            {
                { "TabStop", true },
                { "InitialParent", std::string() },
                { "Visible", true },
                { "HelpTag", std::string() },
                { "AutoDeactivate", true },
                { "Enabled", true },
            });
    };
    auto bevelButton = [&](const char* name, int32_t left, int32_t top, int32_t width, int32_t height,
                           const char* parent, const char* caption, int32_t bevel, Color back, int32_t tabIndex) {
        return append(bounds(name, left, top, width, height, tabIndex),
            {
                { "TabStop", true },
                { "InitialParent", std::string(parent) },
                { "Visible", true },
                { "HelpTag", std::string() },
                { "AutoDeactivate", true },
                { "Enabled", true },
                { "Caption", std::string(caption) },
                { "CaptionAlign", 3 },
                { "CaptionPlacement", 1 },
                { "CaptionDelta", 0 },
                { "IconAlign", 0 },
                { "IconDX", 0 },
                { "IconDY", 0 },
                { "Bevel", bevel },
                { "HasMenu", 0 },
                { "HasBackColor", false },
                { "BackColor", back },
                { "TextColor", black },
                { "Value", false },
                { "MenuValue", 0 },
                { "ButtonType", 0 },
                { "AcceptFocus", false },
                { "TextFont", std::string("System") },
                { "Bold", false },
                { "Italic", false },
                { "Underline", false },
            });
    };
    auto fontTail = std::vector<PropertyEntry> {
        { "TextFont", std::string("System") },
        { "Bold", false },
        { "Italic", false },
        { "Underline", false },
    };
    auto pushButton = [&](const char* name, int32_t left, int32_t tabIndex, const char* caption) {
        return append(append(bounds(name, left, 71, 80, 20, tabIndex),
                          {
                              { "TabStop", true },
                              { "Caption", std::string(caption) },
                              { "Default", false },
                              { "Cancel", false },
                              { "Enabled", true },
                              { "Visible", true },
                              { "HelpTag", std::string() },
                              { "AutoDeactivate", true },
                              { "ButtonStyle", 0 },
                          }),
            append(fontTail, { { "InitialParent", std::string() } }));
    };

    std::vector<NamedPropertySet> sets;
    sets.push_back({ "Window1", window(2, 202, 238, 0, true, "Bindlo[z]", false), 276 });
    sets.push_back({ "ImageWell2", imageWell("ImageWell2", 10, 141, 4), 213 });
    sets.push_back({ "BevelButton2",
        bevelButton("BevelButton2", 44, 158, 114, 22, "ImageWell2", "Run!", 3, { 0x4C, 0xB0, 0x30 }, 0), 487 });
    sets.push_back(
        { "BevelButton3", bevelButton("BevelButton3", 44, 190, 114, 22, "ImageWell2", "Delete", 3, black, 1), 489 });
    sets.push_back({ "ImageWell1", imageWell("ImageWell1", 10, 14, 0), 213 });
    sets.push_back({ "BevelButton1",
        bevelButton("BevelButton1", 21, 25, 161, 63, "ImageWell1", "Drag here the .exe", 0, black, 0), 501 });
    sets.push_back({ "selector",
        append(append(bounds("selector", 10, 109, 182, 20, 1),
                   {
                       { "TabStop", true },
                       { "Enabled", true },
                       { "InitialValue", std::string("Select executable") },
                       { "ListIndex", 0 },
                       { "Visible", true },
                       { "HelpTag", std::string() },
                       { "AutoDeactivate", true },
                   }),
            append(fontTail,
                {
                    { "DataSource", std::string() },
                    { "DataField", std::string() },
                    { "InitialParent", std::string() },
                })),
        332 });

    sets.push_back({ "wname", window(3, 287, 102, 8, false, "SET NAME FOR EXE", true), 283 });
    sets.push_back({ "dataname",
        append(append(bounds("dataname", 16, 40, 251, 22, 0),
                   {
                       { "TabStop", true },
                       { "Border", true },
                       { "Password", false },
                       { "UseFocusRing", true },
                       { "TextColor", black },
                       { "BackColor", white },
                       { "Enabled", true },
                       { "Format", std::string() },
                       { "Visible", true },
                       { "HelpTag", std::string() },
                       { "AutoDeactivate", true },
                   }),
            append(fontTail,
                {
                    { "CueText", std::string() },
                    { "Text", std::string() },
                    { "Mask", std::string() },
                    { "ReadOnly", false },
                    { "LimitText", 0 },
                    { "AcceptTabs", false },
                    { "Alignment", 0 },
                    { "AutomaticallyCheckSpelling", false },
                    { "DataSource", std::string() },
                    { "DataField", std::string() },
                })),
        443 });
    sets.push_back({ "PushButton1", pushButton("PushButton1", 149, 1, "Do it"), 308 });
    sets.push_back({ "PushButton2", pushButton("PushButton2", 58, 2, "Cancel"), 309 });
    sets.push_back({ "Label1",
        append(append(bounds("Label1", 16, 13, 251, 20, 3),
                   {
                       { "Text", std::string("Set a name for this executable") },
                       { "TextAlign", 1 },
                       { "TextColor", black },
                       { "Multiline", false },
                       { "Enabled", true },
                       { "Visible", true },
                       { "Selectable", false },
                       { "Transparent", false },
                       { "HelpTag", std::string() },
                       { "AutoDeactivate", true },
                   }),
            append(fontTail,
                {
                    { "DataSource", std::string() },
                    { "DataField", std::string() },
                    { "InitialParent", std::string() },
                })),
        375 });
    return sets;
}
