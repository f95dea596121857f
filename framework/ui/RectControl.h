#pragma once

#include "framework/properties/PropertySet.h"
#include "framework/runtime/Delegate.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>

class Window;

// A control with bounds inside a window. Its events are numbered: 0
// CreatePane, 1 Open, 2 Close, 3 MouseMove, 4 MouseEnter, 5 MouseExit,
// 6 DropObject, 7 MouseWheel, 8 ConstructContextualMenu,
// 9 ContextualMenuAction, 10 DragEnter, 11 DragExit, 12 DragOver,
// 13 KeyDown, 14 KeyUp; each class numbers its own from 15.
//
// Left and Top are window coordinates, also inside an InitialParent. The
// widget is made by Constructor() and placed in its window by
// Window::AddControl.
class RectControl : public EventSource {
public:
    enum Event {
        CreatePaneEvent = 0,
        OpenEvent = 1,
        CloseEvent = 2,
        DropObjectEvent = 6,
    };

    RectControl();
    ~RectControl() override;

    static const ClassRecord& Lookup();
    const PropertyTable* propertyTable() const override;

    // Constructs the control: makes its widget (not yet in a window).
    void Constructor();

    // Raises an event the way the framework delivers it: a failure that
    // escapes the handler is reported (ReportFailure) and goes no further.
    // While the control is blocked, only the events of its making and
    // closing (CreatePane, Open, Close) are delivered. Returns false when the
    // event had no handler, was not delivered or its handler failed.
    bool deliverEvent(int eventNumber, const EventArgs& args = {});
    // Whether a window that blocks this control's window (a sheet, a copy's
    // progress window) is open now: then the control acts on nothing.
    bool isBlocked() const;

    // Accepts drops whose first item is a local regular file of the
    // registered file type of that name (by extension, ignoring case).
    // Only such drops reach DropObject (6), which comes from the event loop
    // right after the drop has been accepted (the window system's drop is
    // over by then). While a file copy is being waited for, no drop is
    // accepted.
    void AcceptFileDrop(const std::string& typeName);
    bool acceptsFile(const std::string& path) const;

    Ref<::Window> Window() const { return m_window.lock(); }
    void attachToWindow(const Ref<::Window>& window); // Window::AddControl
    QWidget* widget() const { return m_widget; }

    const std::string& Name() const { return m_name; }
    void setName(const std::string& v) { m_name = v; }
    int32_t Index() const { return m_index; }
    void setIndex(int32_t v) { m_index = v; }
    int32_t Left() const { return m_left; }
    void setLeft(int32_t v);
    int32_t Top() const { return m_top; }
    void setTop(int32_t v);
    int32_t Width() const { return m_width; }
    void setWidth(int32_t v);
    int32_t Height() const { return m_height; }
    void setHeight(int32_t v);
    bool LockLeft() const { return m_lockLeft; }
    void setLockLeft(bool v) { m_lockLeft = v; }
    bool LockTop() const { return m_lockTop; }
    void setLockTop(bool v) { m_lockTop = v; }
    bool LockRight() const { return m_lockRight; }
    void setLockRight(bool v) { m_lockRight = v; }
    bool LockBottom() const { return m_lockBottom; }
    void setLockBottom(bool v) { m_lockBottom = v; }
    int32_t TabPanelIndex() const { return m_tabPanelIndex; }
    void setTabPanelIndex(int32_t v) { m_tabPanelIndex = v; }
    int32_t TabIndex() const { return m_tabIndex; }
    void setTabIndex(int32_t v);
    bool TabStop() const { return m_tabStop; }
    void setTabStop(bool v);
    const std::string& InitialParent() const { return m_initialParent; }
    void setInitialParent(const std::string& v);
    bool Visible() const { return m_visible; }
    void setVisible(bool v);
    const std::string& HelpTag() const { return m_helpTag; }
    void setHelpTag(const std::string& v);
    bool AutoDeactivate() const { return m_autoDeactivate; }
    void setAutoDeactivate(bool v) { m_autoDeactivate = v; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool v);

    // The text style of the controls that bear text. Only their property
    // tables name these; "System" is the platform's default UI font.
    const std::string& TextFont() const { return m_textFont; }
    void setTextFont(const std::string& v);
    bool Bold() const { return m_bold; }
    void setBold(bool v);
    bool Italic() const { return m_italic; }
    void setItalic(bool v);
    bool Underline() const { return m_underline; }
    void setUnderline(bool v);

protected:
    // Makes the control's widget; subclasses give their own.
    virtual QWidget* createWidget() = 0;
    // Re-applies geometry after Left/Top/Width/Height/InitialParent change.
    void updateGeometry();
    // Re-applies the text style to the widget.
    void applyFont();
    // Re-applies whether the widget takes the keyboard focus (TabStop and
    // the subclass's own wish, such as a bevel button's AcceptFocus).
    void applyFocusPolicy();
    virtual bool wantsFocus() const { return true; }
    // Applies the subclass's stored properties to its freshly made widget
    // (and again whenever one of them changes).
    virtual void applyWidgetProperties() { }

    // The table entries TextFont, Bold, Italic and Underline, for the
    // subclasses whose design-time sets carry them.
    static void addTextStyleProperties(PropertyTable& table);

private:
    WeakRef<::Window> m_window;
    // The widget belongs to its Qt parent once placed; the window destroys
    // its widgets when it closes, so the pointer may become null while the
    // control object lives on.
    QPointer<QWidget> m_widget;
    Qt::FocusPolicy m_defaultFocusPolicy = Qt::NoFocus;
    std::string m_acceptedFileType;

    std::string m_textFont = "System";
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;

    std::string m_name;
    int32_t m_index = 0;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_width = 80;
    int32_t m_height = 20;
    bool m_lockLeft = true;
    bool m_lockTop = true;
    bool m_lockRight = false;
    bool m_lockBottom = false;
    int32_t m_tabPanelIndex = 0;
    int32_t m_tabIndex = 0;
    bool m_tabStop = true;
    std::string m_initialParent;
    bool m_visible = true;
    std::string m_helpTag;
    bool m_autoDeactivate = true;
    bool m_enabled = true;
};
