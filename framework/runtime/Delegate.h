#pragma once

#include "framework/runtime/Object.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class Delegate;
class DragItem;
class EventSource;

// What a control event carries besides its sender. Only DropObject fills it.
struct EventArgs {
    Ref<DragItem> dragItem;
    int32_t action = 0;
};

// A stub is installed per event number on one control; it finds the
// delegate registered for that number on that control and calls its invoker.
using Stub = void (*)(EventSource& control, const EventArgs& args);

// An invoker serves one handler signature: it reads the target from the
// delegate's weak reference and calls the handler with the typed arguments.
using Invoker = void (*)(Delegate& delegate, EventSource& sender, const EventArgs& args);

// The handler object that carries one control event to one method of a
// window. Kind 1 holds its target weakly: once the window is gone, target()
// is empty and the invoker raises NilObjectException instead of calling.
class Delegate : public Object {
public:
    Delegate(Invoker invoker, std::any handler, const Ref<Object>& target, std::string signature, int kind);

    Invoker invoker() const { return m_invoker; }
    const std::any& handler() const { return m_handler; }
    Ref<Object> target() const;
    const std::string& signature() const { return m_signature; }
    int kind() const { return m_kind; }

private:
    Invoker m_invoker;
    std::any m_handler;
    WeakRef<Object> m_weakTarget;
    Ref<Object> m_strongTarget; // kinds other than 1 only
    std::string m_signature;
    int m_kind;
};

Ref<Delegate> RuntimeCreateDelegate(
    Invoker invoker, std::any handler, const Ref<Object>& target, std::string signature, int kind);

// An object that raises numbered events: each number has at most one stub
// and delegate, installed by RuntimeAddEventHandler and kept by the source.
class EventSource : public Object {
public:
    struct Handler {
        Stub stub = nullptr;
        Ref<Delegate> delegate;
    };

    void addEventHandler(int eventNumber, Stub stub, Ref<Delegate> delegate);
    // The delegate installed for that event number, or nullptr.
    Ref<Delegate> delegateFor(int eventNumber) const;
    bool hasHandler(int eventNumber) const;

    // Calls the installed stub; returns false when the event has no handler.
    // Failures pass through: the framework catches them where it delivers
    // the event (RectControl), not here.
    bool raiseEvent(int eventNumber, const EventArgs& args = {});

private:
    std::map<int, Handler> m_handlers;
};

void RuntimeAddEventHandler(EventSource& control, int eventNumber, Stub stub, Ref<Delegate> delegate);
