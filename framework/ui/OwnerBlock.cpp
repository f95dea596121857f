#include "framework/ui/OwnerBlock.h"

#include "framework/ui/Ui_p.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

using ui_detail::OwnerBlock;

// The blocks that live now, oldest first.
std::vector<OwnerBlock*>& liveBlocks()
{
    static std::vector<OwnerBlock*> list;
    return list;
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// The newest block that holds now and meets `test`, or none.
template <class Test> const OwnerBlock* newestHolding(Test test)
{
    const auto& list = liveBlocks();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->holds() && test(**it))
            return *it;
    }
    return nullptr;
}

const OwnerBlock* blockCovering(const QWidget* widget)
{
    return newestHolding([widget](const OwnerBlock& block) { return block.covers(widget); });
}

// Brings the window that blocks `owner` back in front of it, once the event
// at hand has settled and no menu is open any more. With `onlyWhenActive`,
// the owner must still be the active window then: the user may have gone to
// another window meanwhile.
void handOverLater(QWidget* owner, bool onlyWhenActive)
{
    if (!owner)
        return;
    QTimer::singleShot(0, owner, [owner = QPointer<QWidget>(owner), onlyWhenActive] {
        if (!owner || QApplication::activePopupWidget() || (onlyWhenActive && QApplication::activeWindow() != owner))
            return;
        if (const OwnerBlock* block
            = newestHolding([&owner](const OwnerBlock& candidate) { return candidate.owner() == owner; }))
            block->handFocusToBlocker();
    });
}

// Sees every event of the application before its receiver does; lets all
// through but the input that a blocked owner must not take.
class OwnerBlockFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (liveBlocks().empty() || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        // The owner was activated (a click on its frame, its menu bar or its
        // content): the keys belong to the window that blocks it.
        if (type == QEvent::WindowActivate && widget->isWindow()) {
            handOverLater(widget, true);
            return false;
        }
        // A menu closed (chosen, Escape, a click away): if it was the
        // owner's (a menu leaves its window the active one), the keys go
        // back to the window that blocks it.
        if (type == QEvent::Hide && widget->windowType() == Qt::Popup) {
            handOverLater(QApplication::activeWindow(), true);
            return false;
        }
        if (!isUserInput(type))
            return false;
        const OwnerBlock* block = blockCovering(widget);
        if (!block)
            return false;
        // A click on the owner's content asks for the window in front of it,
        // also when the owner was active already and no activation follows
        // (the blocking window was minimised).
        if (type == QEvent::MouseButtonPress)
            handOverLater(block->owner(), false);
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
                block->escape();
        }
        if (type == QEvent::Drop || type == QEvent::DragMove || type == QEvent::DragEnter)
            static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return true;
    }
};

} // namespace

ui_detail::OwnerBlock::OwnerBlock(QWidget* owner, std::function<void()> onEscape)
    : m_owner(owner)
    , m_onEscape(std::move(onEscape))
{
    ui_detail::installApplicationFilter<OwnerBlockFilter>();
    liveBlocks().push_back(this);
}

ui_detail::OwnerBlock::~OwnerBlock()
{
    auto& list = liveBlocks();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void ui_detail::OwnerBlock::setBlocker(QWidget* blocker)
{
    m_blocker = blocker;
    m_hasBlocker = true;
}

bool ui_detail::OwnerBlock::holds() const
{
    return m_owner && (!m_hasBlocker || (m_blocker && m_blocker->isVisible()));
}

bool ui_detail::OwnerBlock::covers(const QWidget* widget) const
{
    if (!m_owner || widget->window() != m_owner)
        return false;
    // The menu bar and its menus (windows of their own) stay live.
    for (const QWidget* w = widget; w && w != m_owner; w = w->parentWidget()) {
        if (qobject_cast<const QMenuBar*>(w))
            return false;
    }
    return true;
}

void ui_detail::OwnerBlock::escape() const
{
    if (m_onEscape)
        m_onEscape();
}

void ui_detail::OwnerBlock::handFocusToBlocker() const
{
    if (!m_blocker || !m_blocker->isVisible())
        return;
    // A minimised window counts as shown; raising or activating it alone
    // would leave it out of sight, and the keys with it.
    if (m_blocker->isMinimized())
        m_blocker->setWindowState(m_blocker->windowState() & ~Qt::WindowMinimized);
    m_blocker->raise();
    m_blocker->activateWindow();
}

bool ui_detail::OwnerBlock::blocks(const QWidget* widget) { return widget && blockCovering(widget); }
