#pragma once

#include "framework/properties/PropertySet.h"
#include "framework/runtime/Object.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ClassRecord;
class MenuBar;
class Picture;
class QWidget;
class RectControl;

// A window. A subclass gives its construction hooks (Layout, then
// CreateControls) and its Open and Close events as virtual methods.
//
// Constructor() builds the window: raises Layout and CreateControls, makes
// the window the open instance of its class (GetImplicitWindow finds it by
// its class name text), shows it when Visible is set, raises each control's
// Open event (1) and then the window's Open event. A failure in a hook passes
// to the caller; a failure in an Open handler is reported where it is
// delivered and construction goes on.
class Window : public Object {
public:
    // Window events as the framework numbers them.
    enum Event { LayoutEvent = 0, CreateControlsEvent = 1, OpenEvent = 4, CloseEvent = 5 };

    Window();
    ~Window() override;

    static const ClassRecord& Lookup();
    const PropertyTable* propertyTable() const override;

    void Constructor();

    // Shows and raises the window; returns at once.
    void Show();
    // Runs the Close event once, destroys the window's widgets and removes
    // it from the open windows, so the class's accessor makes a new one next.
    void Close();
    bool isOpen() const { return m_open; }

    Ref<Picture> Backdrop() const { return m_backdrop; }
    void setBackdrop(Ref<Picture> picture);
    Ref<::MenuBar> MenuBar() const { return m_menuBar; }
    void setMenuBar(Ref<::MenuBar> menuBar);

    // "Window.__New": a new object of the class, made on behalf of the window.
    Ref<Object> New(const ClassRecord& record);
    // Registers the control under the name; the window keeps it from then on.
    void AddControl(const std::string& name, Ref<RectControl> control);
    // The control registered under that name, or none.
    Ref<RectControl> ControlByName(std::string_view name) const;
    const std::vector<std::pair<std::string, Ref<RectControl>>>& controls() const { return m_controls; }
    // Orders the keyboard focus chain by the controls' TabIndex.
    void updateTabOrder();

    // The top-level widget, and the content widget the controls sit in
    // (below the menu bar, where the platform shows one in the window).
    QWidget* widget() const;
    QWidget* contentWidget() const;

    // Design-time properties.
    int32_t Placement() const { return m_placement; }
    void setPlacement(int32_t v);
    int32_t Width() const { return m_width; }
    void setWidth(int32_t v);
    int32_t Height() const { return m_height; }
    void setHeight(int32_t v);
    int32_t MinWidth() const { return m_minWidth; }
    void setMinWidth(int32_t v);
    int32_t MinHeight() const { return m_minHeight; }
    void setMinHeight(int32_t v);
    int32_t MaxWidth() const { return m_maxWidth; }
    void setMaxWidth(int32_t v);
    int32_t MaxHeight() const { return m_maxHeight; }
    void setMaxHeight(int32_t v);
    int32_t Frame() const { return m_frame; }
    void setFrame(int32_t v);
    bool Composite() const { return m_composite; }
    void setComposite(bool v) { m_composite = v; }
    bool HasBackColor() const { return m_hasBackColor; }
    void setHasBackColor(bool v);
    ::Color BackColor() const { return m_backColor; }
    void setBackColor(::Color v);
    const std::string& Title() const { return m_title; }
    void setTitle(const std::string& v);
    bool Visible() const { return m_visible; }
    void setVisible(bool v);
    bool FullScreen() const { return m_fullScreen; }
    void setFullScreen(bool v);
    bool MenuBarVisible() const { return m_menuBarVisible; }
    void setMenuBarVisible(bool v);
    bool CloseButton() const { return m_closeButton; }
    void setCloseButton(bool v);
    bool Resizeable() const { return m_resizeable; }
    void setResizeable(bool v);
    bool LiveResize() const { return m_liveResize; }
    void setLiveResize(bool v) { m_liveResize = v; }
    bool MaximizeButton() const { return m_maximizeButton; }
    void setMaximizeButton(bool v);
    bool MinimizeButton() const { return m_minimizeButton; }
    void setMinimizeButton(bool v);
    int32_t MacProcId() const { return m_macProcId; }
    void setMacProcId(int32_t v) { m_macProcId = v; }

protected:
    virtual void Layout() { }
    virtual void CreateControls() { }
    virtual void Event_Open() { }
    virtual void Event_Close() { }

private:
    void applySize();

    friend class WindowPrivate;
    struct Widgets;
    Widgets* m_widgets = nullptr; // owned; Qt widgets belong to their parents

    bool m_open = false;
    bool m_closing = false;
    Ref<Picture> m_backdrop;
    Ref<::MenuBar> m_menuBar;
    std::vector<std::pair<std::string, Ref<RectControl>>> m_controls;

    int32_t m_placement = 0;
    int32_t m_width = 300;
    int32_t m_height = 300;
    int32_t m_minWidth = 64;
    int32_t m_minHeight = 64;
    int32_t m_maxWidth = 32000;
    int32_t m_maxHeight = 32000;
    int32_t m_frame = 0;
    bool m_composite = false;
    bool m_hasBackColor = false;
    ::Color m_backColor { 255, 255, 255 };
    std::string m_title;
    bool m_visible = true;
    bool m_fullScreen = false;
    bool m_menuBarVisible = true;
    bool m_closeButton = true;
    bool m_resizeable = true;
    bool m_liveResize = true;
    bool m_maximizeButton = true;
    bool m_minimizeButton = true;
    int32_t m_macProcId = 0;
};

// The open window whose class has that name text, or none.
Ref<Window> GetImplicitWindow(std::string_view classNameText);
// Every open window, oldest first.
std::vector<Ref<Window>> OpenWindows();
