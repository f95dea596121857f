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

// The newest block that holds now and covers `widget`, or none.
const OwnerBlock* blockCovering(const QWidget* widget)
{
    const auto& list = liveBlocks();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->holds() && (*it)->covers(widget))
            return *it;
    }
    return nullptr;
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
        if (type == QEvent::WindowActivate) {
            handOver(widget);
            return false;
        }
        if (!isUserInput(type))
            return false;
        const OwnerBlock* block = blockCovering(widget);
        if (!block)
            return false;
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

private:
    // The owner was activated (a click on its frame, its menu bar or its
    // content): the keys belong to the window that blocks it. The hand-over
    // waits for the activation to settle, and for an open menu to close.
    static void handOver(QWidget* widget)
    {
        if (!widget->isWindow())
            return;
        QTimer::singleShot(0, widget, [owner = QPointer<QWidget>(widget)] {
            if (!owner || QApplication::activePopupWidget() || QApplication::activeWindow() != owner)
                return;
            const auto& list = liveBlocks();
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if ((*it)->owner() == owner && (*it)->holds()) {
                    (*it)->handFocusToBlocker();
                    return;
                }
            }
        });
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
    m_blocker->raise();
    m_blocker->activateWindow();
}

bool ui_detail::OwnerBlock::blocks(const QWidget* widget) { return widget && blockCovering(widget); }
