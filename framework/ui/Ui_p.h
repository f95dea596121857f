#pragma once

#include "framework/properties/PropertySet.h"
#include "framework/runtime/Object.h"

#include <QColor>
#include <QCoreApplication>
#include <QPointer>
#include <QSize>
#include <QString>

#include <string>
#include <type_traits>

class QWidget;
class Window;

// Helpers shared by the window half of the framework; not part of its
// interface.
namespace ui_detail {

inline QString toQString(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
inline std::string toStdString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}
inline QColor toQColor(Color color) { return QColor(color.red, color.green, color.blue); }

// Declares a property whose setter is a lambda over the typed object, for
// design-time properties that have no setter of their own in the interface.
template <class T, class V, class F> void addProperty(PropertyTable& table, const char* name, F apply)
{
    PropertyType type;
    if constexpr (std::is_same_v<V, int32_t>)
        type = PropertyType::Integer;
    else if constexpr (std::is_same_v<V, bool>)
        type = PropertyType::Boolean;
    else if constexpr (std::is_same_v<V, std::string>)
        type = PropertyType::String;
    else
        type = PropertyType::Color;
    table.add(name, type,
        [apply](Object& object, const PropertyValue& value) { apply(static_cast<T&>(object), std::get<V>(value)); });
}

// The open windows, oldest first. The list keeps them alive while they are
// open; closing one removes it.
void releaseOpenWindows();

// The open window the user worked in last: the active one when it is one of
// ours, else the newest open window other than `except`.
Ref<Window> frontmostWindow(const Window* except);

// Installs a filter of the class `Filter` (made with the application as its
// parent) on the application, so that it sees every event before its
// receiver does. One per class while the application lives: a later call
// installs nothing, and a new application gets a new one.
template <class Filter> void installApplicationFilter()
{
    static QPointer<Filter> filter;
    QCoreApplication* application = QCoreApplication::instance();
    if (filter || !application)
        return;
    filter = new Filter(application);
    application->installEventFilter(filter);
}

// Makes the application's menu shortcuts work in every top-level window
// shown from now on (see Window.cpp). Installed once per application.
void installMenuShortcutCarrier();

// The largest content a top-level window shown near `near` (else on the
// primary screen) may have so that the window, with the frame the window
// manager puts around it, stays inside the screen's available area.
QSize roomOnScreen(const QWidget* near);

// Whether `top` is a message box (MsgBox): it waits for its answer and
// carries no menu shortcuts.
bool isMessageBox(const QWidget* top);

// Whether Quit was called since the runtime started (or was reset).
bool quitRequested();

// The window whose control's event is being delivered now (the innermost
// one, while handlers nest), or none: the window the user acted in.
Ref<Window> eventWindow();
// Marks `window` as the event window while it lives.
class EventWindowScope {
public:
    explicit EventWindowScope(const Ref<Window>& window);
    ~EventWindowScope();
    EventWindowScope(const EventWindowScope&) = delete;
    EventWindowScope& operator=(const EventWindowScope&) = delete;

private:
    WeakRef<Window> m_previous;
};

} // namespace ui_detail
