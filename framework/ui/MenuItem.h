#pragma once

#include "framework/runtime/Object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A menu item; a menu is an item with entries, and a menu bar is the root of
// the tree. "&" in a text marks the access key; the text "-" is a separator.
// A keyboard shortcut is "Cmd+<key>", Cmd being the platform's command
// modifier (Ctrl on Linux); the empty text assigns no key.
class MenuItem : public Object {
public:
    MenuItem() = default;

    // The class record; Lookup(name) below finds an item in the tree.
    static const ClassRecord& Lookup();

    void Constructor() { }

    const std::string& Name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& Text() const { return m_text; }
    void setText(const std::string& text) { m_text = text; }
    // Empty optional: never assigned.
    const std::optional<std::string>& KeyboardShortcut() const { return m_shortcut; }
    void setKeyboardShortcut(const std::string& shortcut) { m_shortcut = shortcut; }
    bool AutoEnable() const { return m_autoEnable; }
    void setAutoEnable(bool on) { m_autoEnable = on; }

    void Append(const Ref<MenuItem>& item);
    int Count() const { return static_cast<int>(m_items.size()); }
    // The i-th entry (from 0), or none.
    Ref<MenuItem> Item(int index) const;
    // The direct entry of that name, or none.
    Ref<MenuItem> Child(std::string_view name) const;
    // The item of that name at any depth below this one, or none.
    Ref<MenuItem> Lookup(std::string_view name) const;

    bool isSeparator() const { return m_text == "-"; }

    // What choosing the item does; the framework's standard items override
    // it (QuitMenuItem quits; the edit items act on the focused field).
    virtual void Event_Action();

    // Whether the item can act now. The standard edit items (EditUndo,
    // EditCut, EditCopy, EditPaste, EditClear, EditSelectAll) act on the
    // focused text field and can act only when it can take them; every other
    // item always can.
    static bool standardEditItemEnabled(std::string_view name);
    // Whether the name is one of the standard edit items above.
    static bool isStandardEditItem(std::string_view name);

private:
    std::string m_name;
    std::string m_text;
    std::optional<std::string> m_shortcut;
    bool m_autoEnable = false;
    std::vector<Ref<MenuItem>> m_items;
};

class MenuBar : public MenuItem {
public:
    using MenuItem::Lookup;
    static const ClassRecord& Lookup();
};

// The framework's quit item: choosing it quits through Quit.
class QuitMenuItem : public MenuItem {
public:
    using MenuItem::Lookup;
    static const ClassRecord& Lookup();
    void Event_Action() override;
};
