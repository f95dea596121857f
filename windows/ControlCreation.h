#pragma once

#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Delegate.h"
#include "framework/runtime/Exceptions.h"
#include "framework/ui/RectControl.h"
#include "framework/ui/Window.h"
#include "windows/Wiring.h"

#include <any>
#include <string>

// The steps both windows take to make a control, to reach it again, to wire
// its events, and to find or make the open instance of a window class.

// Steps 1 to 3 of making a control: a new object of its class made on behalf
// of the window, constructed, and registered under its name. The window
// keeps it from then on; every later step fetches it by name.
template <class Control> void addNewControl(Window& window, const char* name)
{
    const Ref<Control> control
        = Present(RuntimeCheckCast<Control>(window.New(Control::Lookup())), std::string("the new control ") + name);
    control->Constructor();
    window.AddControl(name, control);
}

// The control registered under the name, typed; not tested here, as the
// callers test it before use.
template <class Control> Ref<Control> controlNamed(const Window& window, const char* name)
{
    return RuntimeCheckCast<Control>(window.ControlByName(name));
}

// Carries one event of a control to a method of the window. The delegate
// holds the window weakly, so an event that comes after the window is gone
// reaches no handler; the control keeps the delegate.
inline void wire(Window& window, EventSource& control, int eventNumber, Stub stub, Invoker invoker, std::any handler,
    const char* signature)
{
    const Ref<Delegate> delegate
        = RuntimeCreateDelegate(invoker, std::move(handler), window.shared_from_this(), signature, WeakMethodDelegate);
    RuntimeAddEventHandler(control, eventNumber, stub, delegate);
}

// There is one window of a class at a time: the framework keeps the open one
// and finds it by its class name text; only when none is open is a new one
// made (and shown, as its Visible property asks).
template <class W> Ref<W> implicitWindow(const char* classNameText, const char* what)
{
    if (const Ref<Window> open = GetImplicitWindow(classNameText))
        return RuntimeCheckCast<W>(open);
    const Ref<W> made = Present(RuntimeCheckCast<W>(RuntimeNewObject(W::Lookup())), what);
    made->Constructor();
    return made;
}
