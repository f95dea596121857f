#include "framework/ui/RectControl.h"

#include "framework/files/FileType.h"
#include "framework/files/LocalFileUri.h"
#include "framework/runtime/ClassRecord.h"
#include "framework/ui/CopyProgress.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/Failure.h"
#include "framework/ui/OwnerBlock.h"
#include "framework/ui/Ui_p.h"
#include "framework/ui/Window.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QMimeData>
#include <QUrl>

#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace {

// The URIs of a drag as the drag's source wrote them. The raw list is read,
// never QUrl's paths: those are text, in which a byte of a name that is not
// UTF-8 becomes U+FFFD, so that a Latin-1 name would name another file.
std::vector<std::string> dragUris(const QMimeData* data)
{
    std::vector<std::string> uris;
    const QString listType = QStringLiteral("text/uri-list");
    if (data->hasFormat(listType)) {
        const QByteArray list = data->data(listType);
        for (std::string_view uri : UrisInList(std::string_view(list.constData(), size_t(list.size()))))
            uris.emplace_back(uri);
    } else {
        for (const QUrl& url : data->urls())
            uris.push_back(url.toEncoded().toStdString());
    }
    return uris;
}

// Watches a control's widget for drags. Only drags whose first item is a
// file the control accepts get past drag-enter; only those reach its
// DropObject event.
class DropFilter : public QObject {
public:
    DropFilter(QWidget* widget, WeakRef<RectControl> control)
        : QObject(widget)
        , m_control(std::move(control))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (acceptable(drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::DragLeave:
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const Ref<RectControl> control = m_control.lock();
            if (!control || !acceptable(drop->mimeData())) {
                drop->ignore();
                return true;
            }
            std::vector<std::string> paths;
            for (const std::string& uri : dragUris(drop->mimeData())) {
                if (std::optional<std::string> path = LocalFilePathFromUri(uri))
                    paths.push_back(std::move(*path));
            }
            drop->acceptProposedAction();
            // The drop is finished with the window system first, so that the
            // program the drag came from is free again; the handler (which
            // may copy for a while) runs right after, from the event loop.
            EventArgs args;
            args.dragItem = std::make_shared<DragItem>(std::move(paths));
            args.action = static_cast<int32_t>(drop->dropAction());
            QMetaObject::invokeMethod(
                this,
                [weakControl = m_control, args] {
                    // A window closed meanwhile takes no drop any more.
                    const Ref<RectControl> target = weakControl.lock();
                    const Ref<::Window> window = target ? target->Window() : nullptr;
                    if (window && window->isOpen())
                        target->deliverEvent(RectControl::DropObjectEvent, args);
                },
                Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool acceptable(const QMimeData* data) const
    {
        // While a copy is being waited for, the handler that asked for it
        // has not ended: no other drop may begin meanwhile.
        const Ref<RectControl> control = m_control.lock();
        if (!control || !data || copy_progress::waiting())
            return false;
        const std::vector<std::string> uris = dragUris(data);
        const std::optional<std::string> path = uris.empty() ? std::nullopt : LocalFilePathFromUri(uris.front());
        return path && control->acceptsFile(*path);
    }

    WeakRef<RectControl> m_control;
};

} // namespace

RectControl::RectControl() = default;

RectControl::~RectControl()
{
    // A widget never placed in a window has no Qt parent to delete it.
    if (m_widget && !m_widget->parent())
        delete m_widget.data();
}

const ClassRecord& RectControl::Lookup()
{
    // RectControl is abstract: its record names the class, and its factory
    // makes nothing.
    static const ClassRecord& record
        = RuntimeRegisterClass("RectControl", &Object::Lookup(), []() -> Ref<Object> { return nullptr; });
    return record;
}

const PropertyTable* RectControl::propertyTable() const
{
    static const PropertyTable table = [] {
        PropertyTable t;
        t.addString<RectControl>("Name", &RectControl::setName);
        t.addInteger<RectControl>("Index", &RectControl::setIndex);
        t.addInteger<RectControl>("Left", &RectControl::setLeft);
        t.addInteger<RectControl>("Top", &RectControl::setTop);
        t.addInteger<RectControl>("Width", &RectControl::setWidth);
        t.addInteger<RectControl>("Height", &RectControl::setHeight);
        t.addBoolean<RectControl>("LockLeft", &RectControl::setLockLeft);
        t.addBoolean<RectControl>("LockTop", &RectControl::setLockTop);
        t.addBoolean<RectControl>("LockRight", &RectControl::setLockRight);
        t.addBoolean<RectControl>("LockBottom", &RectControl::setLockBottom);
        t.addInteger<RectControl>("TabPanelIndex", &RectControl::setTabPanelIndex);
        t.addInteger<RectControl>("TabIndex", &RectControl::setTabIndex);
        t.addBoolean<RectControl>("TabStop", &RectControl::setTabStop);
        t.addString<RectControl>("InitialParent", &RectControl::setInitialParent);
        t.addBoolean<RectControl>("Visible", &RectControl::setVisible);
        t.addString<RectControl>("HelpTag", &RectControl::setHelpTag);
        t.addBoolean<RectControl>("AutoDeactivate", &RectControl::setAutoDeactivate);
        t.addBoolean<RectControl>("Enabled", &RectControl::setEnabled);
        return t;
    }();
    return &table;
}

void RectControl::addTextStyleProperties(PropertyTable& table)
{
    table.addString<RectControl>("TextFont", &RectControl::setTextFont);
    table.addBoolean<RectControl>("Bold", &RectControl::setBold);
    table.addBoolean<RectControl>("Italic", &RectControl::setItalic);
    table.addBoolean<RectControl>("Underline", &RectControl::setUnderline);
}

void RectControl::Constructor()
{
    if (m_widget)
        return;
    m_widget = createWidget();
    if (!m_widget)
        RaiseNilObjectException("the widget of a " + classRecord().name() + " control");
    m_defaultFocusPolicy = m_widget->focusPolicy();
    auto* dropFilter = new DropFilter(m_widget, std::static_pointer_cast<RectControl>(weak_from_this().lock()));
    m_widget->installEventFilter(dropFilter);
    m_widget->setAcceptDrops(!m_acceptedFileType.empty());
    m_widget->setEnabled(m_enabled);
    m_widget->setToolTip(ui_detail::toQString(m_helpTag));
    applyFont();
    applyFocusPolicy();
    applyWidgetProperties();
    updateGeometry();
}

bool RectControl::deliverEvent(int eventNumber, const EventArgs& args)
{
    // Every road to a blocked control's handlers ends here: an accessibility
    // action, a mnemonic or a programmatic click passes no input filter.
    // The window's building and closing go on beside a sheet (Quit closes
    // the owner while its sheet is open).
    if (eventNumber > CloseEvent && isBlocked())
        return false;
    // The handler may close the window that holds this control, and with it
    // the last reference to the control: keep it alive until we return.
    const Ref<Object> keepAlive = weak_from_this().lock();
    const ui_detail::EventWindowScope inWindow(m_window.lock());
    bool handled = false;
    DeliverEvent([&] { handled = raiseEvent(eventNumber, args); });
    return handled;
}

bool RectControl::isBlocked() const { return ui_detail::OwnerBlock::blocks(m_widget); }

void RectControl::AcceptFileDrop(const std::string& typeName)
{
    m_acceptedFileType = typeName;
    if (m_widget)
        m_widget->setAcceptDrops(true);
}

bool RectControl::acceptsFile(const std::string& path) const
{
    if (m_acceptedFileType.empty() || path.empty())
        return false;
    // A regular file (a link to one counts); never a folder, whatever its name.
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return FileTypeMatches(m_acceptedFileType, name);
}

void RectControl::attachToWindow(const Ref<::Window>& window)
{
    m_window = window;
    updateGeometry();
}

void RectControl::setLeft(int32_t v)
{
    m_left = v;
    updateGeometry();
}

void RectControl::setTop(int32_t v)
{
    m_top = v;
    updateGeometry();
}

void RectControl::setWidth(int32_t v)
{
    m_width = v;
    updateGeometry();
}

void RectControl::setHeight(int32_t v)
{
    m_height = v;
    updateGeometry();
}

void RectControl::setTabIndex(int32_t v)
{
    m_tabIndex = v;
    if (const Ref<::Window> window = m_window.lock(); window && window->isOpen())
        window->updateTabOrder();
}

void RectControl::setTabStop(bool v)
{
    m_tabStop = v;
    applyFocusPolicy();
}

void RectControl::setInitialParent(const std::string& v)
{
    m_initialParent = v;
    updateGeometry();
}

void RectControl::setVisible(bool v)
{
    m_visible = v;
    // An unplaced widget would show as a window of its own.
    if (m_widget && m_widget->parentWidget())
        m_widget->setVisible(v);
}

void RectControl::setHelpTag(const std::string& v)
{
    m_helpTag = v;
    if (m_widget)
        m_widget->setToolTip(ui_detail::toQString(v));
}

void RectControl::setEnabled(bool v)
{
    m_enabled = v;
    if (m_widget)
        m_widget->setEnabled(v);
}

void RectControl::setTextFont(const std::string& v)
{
    m_textFont = v;
    applyFont();
}

void RectControl::setBold(bool v)
{
    m_bold = v;
    applyFont();
}

void RectControl::setItalic(bool v)
{
    m_italic = v;
    applyFont();
}

void RectControl::setUnderline(bool v)
{
    m_underline = v;
    applyFont();
}

void RectControl::applyFont()
{
    if (!m_widget)
        return;
    // "System" (or no name) is the platform's default UI font at its default
    // size; the text unit adds nothing while no text size is given.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (!m_textFont.empty() && m_textFont != "System")
        font.setFamily(ui_detail::toQString(m_textFont));
    font.setBold(m_bold);
    font.setItalic(m_italic);
    font.setUnderline(m_underline);
    m_widget->setFont(font);
}

void RectControl::applyFocusPolicy()
{
    if (!m_widget)
        return;
    Qt::FocusPolicy policy = m_defaultFocusPolicy;
    if (!wantsFocus())
        policy = Qt::NoFocus;
    else if (!m_tabStop)
        policy = (policy & Qt::ClickFocus) ? Qt::ClickFocus : Qt::NoFocus;
    m_widget->setFocusPolicy(policy);
}

void RectControl::updateGeometry()
{
    QWidget* widget = m_widget;
    if (!widget)
        return;
    const Ref<::Window> window = m_window.lock();
    QWidget* parent = window ? window->contentWidget() : nullptr;
    int dx = 0;
    int dy = 0;
    // Left and Top are window coordinates also inside another control: the
    // widget goes into that control's widget, at the difference of the two.
    if (window && !m_initialParent.empty()) {
        const Ref<RectControl> host = window->ControlByName(m_initialParent);
        if (host && host.get() != this && host->widget() && !widget->isAncestorOf(host->widget())) {
            parent = host->widget();
            dx = host->Left();
            dy = host->Top();
        }
    }
    if (parent && widget->parentWidget() != parent) {
        widget->setParent(parent);
        widget->setVisible(m_visible);
        widget->raise();
    }
    widget->setGeometry(m_left - dx, m_top - dy, std::max(0, m_width), std::max(0, m_height));
}
