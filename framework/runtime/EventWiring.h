#pragma once

#include "framework/runtime/Delegate.h"
#include "framework/runtime/Exceptions.h"

#include <any>
#include <functional>

// The stub for one event number: it takes the delegate registered for that
// number on the control that raised the event and calls its invoker.
template <int EventNumber>
void AddHandlerStub(EventSource& control, const EventArgs& args)
{
    const Ref<Delegate> delegate = control.delegateFor(EventNumber);
    delegate->invoker()(*delegate, control, args);
}

// Handler types as a delegate stores them: the target comes first, as the
// plain Object the delegate holds; the invoker hands it over typed.
template <class Sender>
using SenderHandler = std::function<void(Object& target, Sender& sender)>;
template <class Sender>
using SenderDragHandler = std::function<void(Object& target, Sender& sender, DragItem& item, int32_t action)>;

// Wraps a window's method as a delegate's handler.
template <class Target, class Sender>
std::any MethodHandler(void (Target::*method)(Sender&))
{
    return SenderHandler<Sender>(
        [method](Object& target, Sender& sender) { (static_cast<Target&>(target).*method)(sender); });
}
template <class Target, class Sender>
std::any MethodHandler(void (Target::*method)(Sender&, DragItem&, int32_t))
{
    return SenderDragHandler<Sender>([method](Object& target, Sender& sender, DragItem& item, int32_t action) {
        (static_cast<Target&>(target).*method)(sender, item, action);
    });
}

// Reads the delegate's target; a destroyed window raises the nil-object
// failure, so no handler runs for it.
Ref<Object> DelegateTargetOrRaise(const Delegate& delegate);

// The invoker for handlers whose signature is "( Sender )".
template <class Sender>
void InvokeWithSender(Delegate& delegate, EventSource& sender, const EventArgs&)
{
    const Ref<Object> target = DelegateTargetOrRaise(delegate);
    const auto& handler = std::any_cast<const SenderHandler<Sender>&>(delegate.handler());
    handler(*target, dynamic_cast<Sender&>(sender));
}

// The invoker for handlers whose signature is "( Sender, DragItem, Int32 )".
template <class Sender>
void InvokeWithSenderDragItemInt32(Delegate& delegate, EventSource& sender, const EventArgs& args)
{
    const Ref<Object> target = DelegateTargetOrRaise(delegate);
    const auto& handler = std::any_cast<const SenderDragHandler<Sender>&>(delegate.handler());
    if (!args.dragItem)
        RaiseNilObjectException("the dragged item");
    handler(*target, dynamic_cast<Sender&>(sender), *args.dragItem, args.action);
}
