#pragma once

#include <QPointer>

#include <functional>

class QWidget;

namespace ui_detail {

// Keeps a window's content from taking input while a window that belongs to
// it is open: a sheet, or a copy's progress window (and the wait before it
// shows). The owner's frame and menu bar stay live: its close box still
// closes it and its menus still open, which Qt's own window modality would
// not allow (Qt drops a blocked window's close requests and all its input).
// Everything else in the owner (its controls) refuses mouse, key, wheel,
// touch, context-menu and drag-and-drop input, so a drag onto it is refused.
// The block holds on every road to a control, not only on input: event
// delivery asks blocks() and runs no handler of a blocked control, whatever
// asked for it (an accessibility action, a programmatic click).
//
// The blocking window never leaves its owner dead behind it: when the owner
// is activated or clicked, or its menu closes, the blocking window comes back
// (restored when it was minimised), is raised and takes the keyboard.
//
// One application-wide event filter does the blocking for every block.
class OwnerBlock {
public:
    // Blocks `owner` (a top-level widget; none blocks nothing). Escape
    // pressed in the blocked owner runs `onEscape` when one is given.
    explicit OwnerBlock(QWidget* owner, std::function<void()> onEscape = {});
    ~OwnerBlock();
    OwnerBlock(const OwnerBlock&) = delete;
    OwnerBlock& operator=(const OwnerBlock&) = delete;

    // The window that blocks the owner. Once it is given, the block holds
    // only while that window is shown, and activating the owner hands the
    // focus to it. Before, the block holds from its making.
    void setBlocker(QWidget* blocker);

    QWidget* owner() const { return m_owner; }
    // Whether the owner's input is refused now.
    bool holds() const;
    // Whether `widget` lies in the owner's blocked part (its content, not its
    // menu bar).
    bool covers(const QWidget* widget) const;
    // Runs the Escape action, if any.
    void escape() const;
    // Restores, raises and activates the blocking window, if it is shown.
    void handFocusToBlocker() const;

    // Whether a block that holds now covers `widget`.
    static bool blocks(const QWidget* widget);

private:
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_blocker;
    bool m_hasBlocker = false;
    std::function<void()> m_onEscape;
};

} // namespace ui_detail
