/*
 * Implements the menu tree and the framework's standard items. Items keep their entries in order,
 * and Item, Child and Lookup find them by index, by direct name, or by a depth-first name search,
 * comparing names with TextEquals. Edit items are recognised by name, and standardEditItemEnabled
 * decides from the focused QLineEdit's state whether each can act. Event_Action checks that first
 * and then calls the matching QLineEdit method, while QuitMenuItem's action calls Quit.
 */
#include "framework/ui/MenuItem.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/text/Text.h"
#include "framework/ui/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

namespace {

enum class EditAction { None, Undo, Cut, Copy, Paste, Clear, SelectAll };

EditAction editActionFor(std::string_view name)
{
    // Names map to actions through TextEquals, so the first matching entry decides; a name that
    // matches none gives EditAction::None.
    static const std::pair<const char*, EditAction> names[] = {
        { "EditUndo", EditAction::Undo },
        { "EditCut", EditAction::Cut },
        { "EditCopy", EditAction::Copy },
        { "EditPaste", EditAction::Paste },
        { "EditClear", EditAction::Clear },
        { "EditSelectAll", EditAction::SelectAll },
    };
    for (const auto& [itemName, action] : names) {
        if (TextEquals(itemName, name))
            return action;
    }
    return EditAction::None;
}

// The text field the standard edit items act on: the one with the focus.
QLineEdit* focusedField()
{
    // Only a widget application has a focus widget; without one no edit item can act.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    // Null when the focused widget is not a QLineEdit, such as a button, which disables every edit
    // item.
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

const ClassRecord& MenuItem::Lookup() { return RuntimeClassRecordFor<MenuItem>("MenuItem", Object::Lookup()); }

void MenuItem::Append(const Ref<MenuItem>& item)
{
    // A null item is dropped; the same item may be appended twice.
    if (item)
        m_items.push_back(item);
}

Ref<MenuItem> MenuItem::Item(int index) const
{
    // Valid indexes run from 0 to Count()-1: with three entries, both 3 and -1 yield none.
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[size_t(index)];
}

Ref<MenuItem> MenuItem::Child(std::string_view name) const
{
    for (const Ref<MenuItem>& item : m_items) {
        if (TextEquals(item->Name(), name))
            return item;
    }
    return nullptr;
}

Ref<MenuItem> MenuItem::Lookup(std::string_view name) const
{
    for (const Ref<MenuItem>& item : m_items) {
        if (TextEquals(item->Name(), name))
            return item;
        // Depth first: each entry is compared before its own entries are searched, so with entries
        // A (holding X) and then X, a search for X finds A's X.
        if (Ref<MenuItem> found = item->Lookup(name))
            return found;
    }
    return nullptr;
}

bool MenuItem::isStandardEditItem(std::string_view name) { return editActionFor(name) != EditAction::None; }

bool MenuItem::standardEditItemEnabled(std::string_view name)
{
    const EditAction action = editActionFor(name);
    if (action == EditAction::None)
        return true;
    const QLineEdit* field = focusedField();
    if (!field)
        return false;
    // Password-style echo modes hide the text, so Cut and Copy stay off for them.
    const bool plain = field->echoMode() == QLineEdit::Normal;
    const bool writable = !field->isReadOnly();
    switch (action) {
    case EditAction::Undo:
        return writable && field->isUndoAvailable();
    case EditAction::Cut:
        return writable && plain && field->hasSelectedText();
    case EditAction::Copy:
        return plain && field->hasSelectedText();
    case EditAction::Paste:
        return writable && clipboardHasText();
    case EditAction::Clear:
        return writable && field->hasSelectedText();
    case EditAction::SelectAll:
        return !field->text().isEmpty();
    case EditAction::None:
        break;
    }
    return true;
}

void MenuItem::Event_Action()
{
    // A plain item does nothing of its own; the standard edit items act on
    // the focused text field when it can take them.
    const EditAction action = editActionFor(m_name);
    // Being enabled implies that a focused field exists, so field below is never null.
    if (action == EditAction::None || !standardEditItemEnabled(m_name))
        return;
    QLineEdit* field = focusedField();
    switch (action) {
    case EditAction::Undo:
        field->undo();
        break;
    case EditAction::Cut:
        field->cut();
        break;
    case EditAction::Copy:
        field->copy();
        break;
    case EditAction::Paste:
        field->paste();
        break;
    case EditAction::Clear:
        field->del();
        break;
    case EditAction::SelectAll:
        field->selectAll();
        break;
    case EditAction::None:
        break;
    }
}

const ClassRecord& MenuBar::Lookup() { return RuntimeClassRecordFor<MenuBar>("MenuBar", MenuItem::Lookup()); }

const ClassRecord& QuitMenuItem::Lookup()
{
    return RuntimeClassRecordFor<QuitMenuItem>("QuitMenuItem", MenuItem::Lookup());
}

void QuitMenuItem::Event_Action() { Quit(0); }
