#include "framework/runtime/Delegate.h"

#include "framework/runtime/Exceptions.h"

#include <string>
#include <utility>

namespace {

// Kind 1 is the only kind whose target must not be kept alive by the
// delegate: a control keeps its delegates, and a window keeps its controls.
constexpr int weakMethodKind = 1;

} // namespace

Delegate::Delegate(Invoker invoker, std::any handler, const Ref<Object>& target, std::string signature, int kind)
    : m_invoker(invoker)
    , m_handler(std::move(handler))
    , m_signature(std::move(signature))
    , m_kind(kind)
{
    if (kind == weakMethodKind)
        m_weakTarget = target;
    else
        m_strongTarget = target;
}

Ref<Object> Delegate::target() const { return m_kind == weakMethodKind ? m_weakTarget.lock() : m_strongTarget; }

Ref<Delegate> RuntimeCreateDelegate(
    Invoker invoker, std::any handler, const Ref<Object>& target, std::string signature, int kind)
{
    if (!invoker)
        throw RuntimeException("A handler for \"" + signature + "\" was made without a routine to call it.");
    return std::make_shared<Delegate>(invoker, std::move(handler), target, std::move(signature), kind);
}

void EventSource::addEventHandler(int eventNumber, Stub stub, Ref<Delegate> delegate)
{
    // The stub calls the delegate without a test, so the two only ever come
    // together.
    if (!stub || !delegate)
        throw RuntimeException("A handler for event " + std::to_string(eventNumber) + " was installed incomplete.");
    m_handlers[eventNumber] = Handler { stub, std::move(delegate) };
}

Ref<Delegate> EventSource::delegateFor(int eventNumber) const
{
    const auto it = m_handlers.find(eventNumber);
    return it == m_handlers.end() ? nullptr : it->second.delegate;
}

bool EventSource::hasHandler(int eventNumber) const { return m_handlers.count(eventNumber) != 0; }

bool EventSource::raiseEvent(int eventNumber, const EventArgs& args)
{
    const auto it = m_handlers.find(eventNumber);
    if (it == m_handlers.end())
        return false;
    // A handler may close the window that owns this control; the control and
    // its delegate must outlive the call that is running on them.
    const Ref<Object> keepSourceAlive = weak_from_this().lock();
    const Handler handler = it->second;
    handler.stub(*this, args);
    return true;
}

void RuntimeAddEventHandler(EventSource& control, int eventNumber, Stub stub, Ref<Delegate> delegate)
{
    control.addEventHandler(eventNumber, stub, std::move(delegate));
}
