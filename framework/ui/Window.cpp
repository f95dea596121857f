#include "framework/ui/Window.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/text/Text.h"
#include "framework/ui/Application.h"
#include "framework/ui/Failure.h"
#include "framework/ui/MenuItem.h"
#include "framework/ui/OwnerBlock.h"
#include "framework/ui/Picture.h"
#include "framework/ui/RectControl.h"
#include "framework/ui/Ui_p.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>

using ui_detail::toQString;

namespace {

std::vector<Ref<Window>>& openList()
{
    static std::vector<Ref<Window>> windows;
    return windows;
}

// The area the controls sit in. It draws the backdrop at its top-left,
// unscaled, under the controls, which are its children.
class ContentWidget : public QWidget {
public:
    using QWidget::QWidget;
    QImage backdrop;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (backdrop.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), backdrop);
    }
};

class WindowWidget;

} // namespace

// The widgets of one window. Qt owns them through their parents; the
// pointers become null when Qt deletes them.
struct Window::Widgets {
    QPointer<QWidget> top;
    QPointer<ContentWidget> content;
    QPointer<QMenuBar> menuBar;
    bool placed = false;
    // A sheet keeps its owner's content from taking input while it shows.
    std::unique_ptr<ui_detail::OwnerBlock> ownerBlock;
};

// Reaches into Window for the widgets' callbacks.
class WindowPrivate {
public:
    static void closeBoxClicked(Window& window) { window.Close(); }
    static void contentResized(Window& window, QSize size)
    {
        window.m_width = size.width();
        window.m_height = size.height();
    }
    static void layoutChildren(Window& window);
    static void release(Window& window)
    {
        window.m_open = false;
        window.m_widgets->ownerBlock.reset();
        if (QWidget* top = window.m_widgets->top) {
            top->hide();
            top->deleteLater();
        }
        window.m_widgets->top = nullptr;
    }
};

namespace {

// The top-level widget: the menu bar above the content area.
class WindowWidget : public QWidget {
public:
    WindowWidget(const Ref<Window>& window, Qt::WindowFlags flags)
        : QWidget(nullptr, flags)
        , m_window(window)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The close box takes the same path as Window::Close: its Close
        // event, then the widgets are destroyed.
        const Ref<Window> window = m_window.lock();
        if (window && window->isOpen()) {
            event->ignore();
            WindowPrivate::closeBoxClicked(*window);
            return;
        }
        event->accept();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (const Ref<Window> window = m_window.lock())
            WindowPrivate::layoutChildren(*window);
    }

private:
    WeakRef<Window> m_window;
};

int menuBarHeight(const QMenuBar* bar)
{
    if (!bar || bar->isHidden() || bar->isNativeMenuBar())
        return 0;
    return bar->sizeHint().height();
}

QRect screenArea()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

} // namespace

void WindowPrivate::layoutChildren(Window& window)
{
    Window::Widgets* w = window.m_widgets;
    if (!w->top || !w->content)
        return;
    const int barHeight = menuBarHeight(w->menuBar);
    if (w->menuBar && barHeight > 0)
        w->menuBar->setGeometry(0, 0, w->top->width(), barHeight);
    const QSize contentSize(w->top->width(), std::max(0, w->top->height() - barHeight));
    if (window.m_resizeable) {
        w->content->setGeometry(QRect(QPoint(0, barHeight), contentSize));
        if (window.m_open)
            contentResized(window, contentSize);
    } else {
        w->content->move(0, barHeight);
    }
}

const ClassRecord& Window::Lookup() { return RuntimeClassRecordFor<Window>("Window", Object::Lookup()); }

Window::Window()
    : m_widgets(new Widgets)
{
}

Window::~Window()
{
    // Widgets still standing (a window released without being closed) go
    // with the next turn of the loop, never while a handler may run in them.
    if (m_widgets->top)
        m_widgets->top->deleteLater();
    delete m_widgets;
}

const PropertyTable* Window::propertyTable() const
{
    static const PropertyTable table = [] {
        PropertyTable t;
        t.addInteger<Window>("Placement", &Window::setPlacement);
        t.addInteger<Window>("Width", &Window::setWidth);
        t.addInteger<Window>("Height", &Window::setHeight);
        t.addInteger<Window>("MinWidth", &Window::setMinWidth);
        t.addInteger<Window>("MinHeight", &Window::setMinHeight);
        t.addInteger<Window>("MaxWidth", &Window::setMaxWidth);
        t.addInteger<Window>("MaxHeight", &Window::setMaxHeight);
        t.addInteger<Window>("Frame", &Window::setFrame);
        t.addBoolean<Window>("Composite", &Window::setComposite);
        t.addBoolean<Window>("HasBackColor", &Window::setHasBackColor);
        t.addColor<Window>("BackColor", &Window::setBackColor);
        t.addString<Window>("Title", &Window::setTitle);
        t.addBoolean<Window>("Visible", &Window::setVisible);
        t.addBoolean<Window>("FullScreen", &Window::setFullScreen);
        t.addBoolean<Window>("MenuBarVisible", &Window::setMenuBarVisible);
        t.addBoolean<Window>("CloseButton", &Window::setCloseButton);
        t.addBoolean<Window>("Resizeable", &Window::setResizeable);
        t.addBoolean<Window>("LiveResize", &Window::setLiveResize);
        t.addBoolean<Window>("MaximizeButton", &Window::setMaximizeButton);
        t.addBoolean<Window>("MinimizeButton", &Window::setMinimizeButton);
        t.addInteger<Window>("MacProcId", &Window::setMacProcId);
        return t;
    }();
    return &table;
}

namespace {

Qt::WindowFlags flagsFor(int frame, bool closeButton, bool minimizeButton, bool maximizeButton)
{
    Qt::WindowFlags flags = (frame == 8 ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint;
    if (closeButton)
        flags |= Qt::WindowCloseButtonHint;
    if (minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

void Window::Constructor()
{
    const Ref<Window> self = std::static_pointer_cast<Window>(weak_from_this().lock());
    if (m_widgets->top || m_open)
        return;

    m_widgets->top = new WindowWidget(self, flagsFor(m_frame, m_closeButton, m_minimizeButton, m_maximizeButton));
    m_widgets->content = new ContentWidget(m_widgets->top);
    m_widgets->placed = false;

    // A failure in a hook goes to the caller; the half-built window is
    // dropped so that no stray window remains.
    try {
        Layout();
        CreateControls();
    } catch (...) {
        QWidget* top = m_widgets->top;
        m_widgets->top = nullptr;
        if (top)
            top->deleteLater();
        throw;
    }

    m_widgets->top->setWindowTitle(toQString(m_title));
    if (m_frame == 8) {
        // A sheet: a small dialog that belongs to the window the user worked
        // in last and is modal to that window alone: the owner's controls
        // take no click, key or drop until it closes, while the owner's close
        // box and menus, and other windows, stay usable. That blocking is the
        // framework's own (OwnerBlock), not Qt's modality, which would drop
        // the owner's close requests and menu clicks too.
        // It has no Qt parent, so that closing the owner never deletes it
        // from under one of its own handlers; the transient parent is what
        // keeps it above the owner in the window system.
        if (const Ref<Window> owner = ui_detail::frontmostWindow(this); owner && owner->widget()) {
            m_widgets->top->winId();
            owner->widget()->winId();
            if (m_widgets->top->windowHandle() && owner->widget()->windowHandle())
                m_widgets->top->windowHandle()->setTransientParent(owner->widget()->windowHandle());
            m_widgets->ownerBlock = std::make_unique<ui_detail::OwnerBlock>(owner->widget());
            m_widgets->ownerBlock->setBlocker(m_widgets->top);
        }
    }
    setBackdrop(m_backdrop);
    if (m_menuBar && !m_widgets->menuBar)
        setMenuBar(m_menuBar);
    setHasBackColor(m_hasBackColor);
    applySize();
    updateTabOrder();

    m_open = true;
    if (self)
        openList().push_back(self);

    if (m_visible)
        Show();

    // The controls' Open events come after the window is built, so that the
    // handlers attached in CreateControls receive them; the window's own
    // Open event comes last.
    const auto controlsAtOpen = m_controls;
    for (const auto& [name, control] : controlsAtOpen)
        control->deliverEvent(RectControl::OpenEvent);
    DeliverEvent([this] { Event_Open(); });
}

void Window::Show()
{
    QWidget* top = m_widgets->top;
    if (!top || !m_open)
        return;
    m_visible = true;
    if (!m_widgets->placed) {
        m_widgets->placed = true;
        QRect area;
        if (m_placement == 1 || m_placement == 3) {
            const Ref<Window> other = ui_detail::frontmostWindow(this);
            if (other && other->widget() && other->widget()->isVisible())
                area = other->widget()->frameGeometry();
            else
                area = screenArea();
        } else if (m_placement != 0) {
            area = screenArea();
        }
        if (area.isValid()) {
            QRect frame(QPoint(0, 0), top->size());
            frame.moveCenter(area.center());
            top->move(frame.topLeft());
        }
    }
    if (m_fullScreen)
        top->showFullScreen();
    else
        top->show();
    top->raise();
    top->activateWindow();
}

void Window::Close()
{
    if (!m_open || m_closing)
        return;
    // The caller may hold the last reference through the open list only.
    const Ref<Object> keepAlive = weak_from_this().lock();
    m_closing = true;
    DeliverEvent([this] { Event_Close(); });
    const auto controlsAtClose = m_controls;
    for (const auto& [name, control] : controlsAtClose)
        control->deliverEvent(RectControl::CloseEvent);

    m_open = false;
    auto& windows = openList();
    windows.erase(
        std::remove_if(windows.begin(), windows.end(), [this](const Ref<Window>& w) { return w.get() == this; }),
        windows.end());
    // Close is called from inside the handlers of the window's own buttons:
    // the widgets go with the next turn of the loop, not now. The owner of a
    // sheet takes input again at once.
    m_widgets->ownerBlock.reset();
    if (QWidget* top = m_widgets->top) {
        top->hide();
        top->deleteLater();
    }
    m_widgets->top = nullptr;
    m_closing = false;
}

void Window::setBackdrop(Ref<Picture> picture)
{
    m_backdrop = std::move(picture);
    if (ContentWidget* content = m_widgets->content) {
        content->backdrop = m_backdrop ? m_backdrop->image() : QImage();
        content->update();
    }
}

namespace {

void buildMenu(QWidget* menuOrBar, const Ref<MenuItem>& item);

QString shortcutText(const std::string& shortcut)
{
    // "Cmd" names the platform's command modifier; Qt's "Ctrl" is that
    // modifier everywhere (it becomes the command key on macOS).
    QString text = toQString(shortcut);
    text.replace(QLatin1String("Cmd"), QLatin1String("Ctrl"), Qt::CaseInsensitive);
    return text;
}

// Gives the action the item's shortcut and makes choosing it the item's
// Action event.
void wireItemAction(QAction* action, const Ref<MenuItem>& entry)
{
    if (entry->KeyboardShortcut() && !entry->KeyboardShortcut()->empty())
        action->setShortcut(
            QKeySequence::fromString(shortcutText(*entry->KeyboardShortcut()), QKeySequence::PortableText));
    action->setProperty("bindlozItemName", toQString(entry->Name()));
    const WeakRef<MenuItem> weakItem = entry;
    QObject::connect(action, &QAction::triggered, action, [weakItem] {
        if (const Ref<MenuItem> item = weakItem.lock())
            DeliverEvent([&] { item->Event_Action(); });
    });
}

void addEntry(QWidget* menuOrBar, const Ref<MenuItem>& entry, bool topLevel)
{
    QMenuBar* bar = qobject_cast<QMenuBar*>(menuOrBar);
    QMenu* menu = qobject_cast<QMenu*>(menuOrBar);
    if (entry->isSeparator() && !topLevel) {
        menu->addSeparator();
        return;
    }
    const QString text = toQString(entry->Text());
    if (topLevel || entry->Count() > 0) {
        QMenu* sub = bar ? bar->addMenu(text) : menu->addMenu(text);
        buildMenu(sub, entry);
        return;
    }
    QAction* action = menu->addAction(text);
    wireItemAction(action, entry);
    const WeakRef<MenuItem> weakItem = entry;
    if (entry->AutoEnable()) {
        action->setEnabled(MenuItem::standardEditItemEnabled(entry->Name()));
        QObject::connect(menu, &QMenu::aboutToShow, action, [action, weakItem] {
            if (const Ref<MenuItem> item = weakItem.lock())
                action->setEnabled(MenuItem::standardEditItemEnabled(item->Name()));
        });
    }
}

void buildMenu(QWidget* menuOrBar, const Ref<MenuItem>& item)
{
    const bool topLevel = qobject_cast<QMenuBar*>(menuOrBar) != nullptr;
    for (int i = 0; i < item->Count(); ++i) {
        if (const Ref<MenuItem> entry = item->Item(i))
            addEntry(menuOrBar, entry, topLevel);
    }
}

// Marks the actions that a window carries for the application's menu, and
// on the window itself, the menu bar they were made from.
constexpr const char* carriedMenuProperty = "bindlozCarriedMenu";

void addCarriedShortcuts(QWidget* top, const Ref<MenuItem>& item)
{
    for (int i = 0; i < item->Count(); ++i) {
        const Ref<MenuItem> entry = item->Item(i);
        if (!entry || entry->isSeparator())
            continue;
        if (entry->Count() > 0) {
            addCarriedShortcuts(top, entry);
            continue;
        }
        // The standard edit keys stay the text fields' own editing.
        if (!entry->KeyboardShortcut() || entry->KeyboardShortcut()->empty()
            || MenuItem::isStandardEditItem(entry->Name()))
            continue;
        auto* action = new QAction(top);
        action->setProperty(carriedMenuProperty, true);
        wireItemAction(action, entry);
        top->addAction(action);
    }
}

// A menu item's shortcut works in every window of the program, as a menu bar
// shared by the whole application would. A window with a menu bar of its own
// has the shortcuts there; every other top-level window of the application
// (a sheet, a plain Qt dialog such as a progress window, also one that is
// application-modal for want of an owner) carries invisible actions for
// them: a window's shortcuts work only while it is the active window, so each
// window needs its own. A message box waits for its answer and carries none.
void carryMenuShortcuts(QWidget* top)
{
    const Qt::WindowType type = top->windowType();
    if ((type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet) || ui_detail::isMessageBox(top)
        || top->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    const Ref<Application> app = GetAppObject();
    const Ref<::MenuBar> bar = app ? app->MenuBar() : nullptr;
    const QVariant carried = top->property(carriedMenuProperty);
    if (carried.isValid() && carried.value<quintptr>() == quintptr(bar.get()))
        return;
    for (QAction* old : top->actions()) {
        if (old->property(carriedMenuProperty).toBool()) {
            top->removeAction(old);
            delete old;
        }
    }
    top->setProperty(carriedMenuProperty, QVariant::fromValue(quintptr(bar.get())));
    if (bar)
        addCarriedShortcuts(top, bar);
}

// Sees every top-level widget of the application as it is shown, the
// framework's windows and plain Qt dialogs alike.
class MenuShortcutCarrier : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow())
                carryMenuShortcuts(widget);
        }
        return false;
    }
};

} // namespace

void ui_detail::installMenuShortcutCarrier() { installApplicationFilter<MenuShortcutCarrier>(); }

void Window::setMenuBar(Ref<::MenuBar> menuBar)
{
    m_menuBar = std::move(menuBar);
    QWidget* top = m_widgets->top;
    if (!top)
        return;
    if (QMenuBar* old = m_widgets->menuBar) {
        old->hide();
        old->deleteLater();
        m_widgets->menuBar = nullptr;
    }
    if (m_menuBar) {
        auto* bar = new QMenuBar(top);
#ifndef Q_OS_MACOS
        // The bar sits in the window, above the content area, so that the
        // controls keep their stored coordinates.
        bar->setNativeMenuBar(false);
#endif
        buildMenu(bar, m_menuBar);
        bar->setVisible(m_menuBarVisible);
        m_widgets->menuBar = bar;
    }
    applySize();
}

Ref<Object> Window::New(const ClassRecord& record) { return RuntimeNewObject(record); }

void Window::AddControl(const std::string& name, Ref<RectControl> control)
{
    if (!control)
        RaiseNilObjectException("the control " + QuotedName(name));
    const Ref<Window> self = std::static_pointer_cast<Window>(weak_from_this().lock());
    m_controls.emplace_back(name, control);
    if (self)
        control->attachToWindow(self);
}

Ref<RectControl> Window::ControlByName(std::string_view name) const
{
    for (const auto& [controlName, control] : m_controls) {
        if (TextEquals(controlName, name))
            return control;
    }
    return nullptr;
}

void Window::updateTabOrder()
{
    std::vector<Ref<RectControl>> ordered;
    for (const auto& entry : m_controls) {
        if (entry.second->widget() && entry.second->widget()->focusPolicy() != Qt::NoFocus)
            ordered.push_back(entry.second);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const Ref<RectControl>& a, const Ref<RectControl>& b) { return a->TabIndex() < b->TabIndex(); });
    for (size_t i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1]->widget(), ordered[i]->widget());
}

QWidget* Window::widget() const { return m_widgets->top; }

QWidget* Window::contentWidget() const { return m_widgets->content; }

void Window::setPlacement(int32_t v) { m_placement = v; }

void Window::setWidth(int32_t v)
{
    m_width = v;
    applySize();
}

// The one place where the window's outer size is worked out from its content
// size, its limits and its menu bar; every change to one of them comes here.
void Window::applySize()
{
    QWidget* top = m_widgets->top;
    ContentWidget* content = m_widgets->content;
    if (!top || !content)
        return;
    const int barHeight = menuBarHeight(m_widgets->menuBar);
    if (!m_resizeable) {
        content->setFixedSize(m_width, m_height);
        top->setFixedSize(m_width, m_height + barHeight);
    } else {
        content->setMinimumSize(0, 0);
        content->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const int minW = std::max(0, m_minWidth), minH = std::max(0, m_minHeight);
        const int maxW = std::clamp(m_maxWidth, minW, QWIDGETSIZE_MAX);
        const int maxH = std::clamp(m_maxHeight, minH, QWIDGETSIZE_MAX - barHeight);
        top->setMinimumSize(minW, minH + barHeight);
        top->setMaximumSize(maxW, maxH + barHeight);
        m_width = std::clamp(m_width, minW, maxW);
        m_height = std::clamp(m_height, minH, maxH);
        top->resize(m_width, m_height + barHeight);
        content->resize(m_width, m_height);
    }
    WindowPrivate::layoutChildren(*this);
}

void Window::setHeight(int32_t v)
{
    m_height = v;
    applySize();
}

void Window::setMinWidth(int32_t v)
{
    m_minWidth = v;
    applySize();
}

void Window::setMinHeight(int32_t v)
{
    m_minHeight = v;
    applySize();
}

void Window::setMaxWidth(int32_t v)
{
    m_maxWidth = v;
    applySize();
}

void Window::setMaxHeight(int32_t v)
{
    m_maxHeight = v;
    applySize();
}

namespace {

void applyFlags(QWidget* top, Qt::WindowFlags flags)
{
    if (!top || top->windowFlags() == flags)
        return;
    // Changing the flags hides a shown window; show it again.
    const bool shown = top->isVisible();
    top->setWindowFlags(flags);
    if (shown)
        top->show();
}

} // namespace

void Window::setFrame(int32_t v)
{
    m_frame = v;
    applyFlags(m_widgets->top, flagsFor(m_frame, m_closeButton, m_minimizeButton, m_maximizeButton));
}

void Window::setHasBackColor(bool v)
{
    m_hasBackColor = v;
    if (ContentWidget* content = m_widgets->content) {
        // Without a colour of its own the window keeps the toolkit's.
        content->setAutoFillBackground(m_hasBackColor);
        QPalette palette = content->palette();
        if (m_hasBackColor)
            palette.setColor(QPalette::Window, ui_detail::toQColor(m_backColor));
        else
            palette = QPalette();
        content->setPalette(palette);
    }
}

void Window::setBackColor(::Color v)
{
    m_backColor = v;
    setHasBackColor(m_hasBackColor);
}

void Window::setTitle(const std::string& v)
{
    m_title = v;
    if (QWidget* top = m_widgets->top)
        top->setWindowTitle(toQString(m_title));
}

void Window::setVisible(bool v)
{
    m_visible = v;
    // Before the window is built the value only says whether to show it then.
    if (!m_open || !m_widgets->top)
        return;
    if (v)
        Show();
    else
        m_widgets->top->hide();
}

void Window::setFullScreen(bool v)
{
    m_fullScreen = v;
    QWidget* top = m_widgets->top;
    if (!top || !top->isVisible())
        return;
    if (v)
        top->showFullScreen();
    else
        top->showNormal();
}

void Window::setMenuBarVisible(bool v)
{
    m_menuBarVisible = v;
    if (m_widgets->menuBar) {
        m_widgets->menuBar->setVisible(v);
        applySize();
    }
}

void Window::setCloseButton(bool v)
{
    m_closeButton = v;
    applyFlags(m_widgets->top, flagsFor(m_frame, m_closeButton, m_minimizeButton, m_maximizeButton));
}

void Window::setResizeable(bool v)
{
    m_resizeable = v;
    applySize();
}

void Window::setMaximizeButton(bool v)
{
    m_maximizeButton = v;
    applyFlags(m_widgets->top, flagsFor(m_frame, m_closeButton, m_minimizeButton, m_maximizeButton));
}

void Window::setMinimizeButton(bool v)
{
    m_minimizeButton = v;
    applyFlags(m_widgets->top, flagsFor(m_frame, m_closeButton, m_minimizeButton, m_maximizeButton));
}

Ref<Window> GetImplicitWindow(std::string_view classNameText)
{
    for (const Ref<Window>& window : openList()) {
        if (TextEquals(window->classRecord().name(), classNameText))
            return window;
    }
    return nullptr;
}

std::vector<Ref<Window>> OpenWindows() { return openList(); }

void ui_detail::releaseOpenWindows()
{
    // Finalisation: the windows go without their Close events, which belong
    // to a user's or the program's closing, not to the end of the process.
    std::vector<Ref<Window>> windows;
    windows.swap(openList());
    for (const Ref<Window>& window : windows)
        WindowPrivate::release(*window);
    windows.clear();
}

namespace {
WeakRef<Window>& currentEventWindow()
{
    static WeakRef<Window> window;
    return window;
}
} // namespace

Ref<Window> ui_detail::eventWindow() { return currentEventWindow().lock(); }

ui_detail::EventWindowScope::EventWindowScope(const Ref<Window>& window)
    : m_previous(currentEventWindow())
{
    currentEventWindow() = window;
}

ui_detail::EventWindowScope::~EventWindowScope() { currentEventWindow() = m_previous; }

Ref<Window> ui_detail::frontmostWindow(const Window* except)
{
    const auto& windows = openList();
    if (const QWidget* active = QApplication::activeWindow()) {
        for (const Ref<Window>& window : windows) {
            if (window.get() != except && window->widget() == active)
                return window;
        }
    }
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (it->get() != except)
            return *it;
    }
    return nullptr;
}
