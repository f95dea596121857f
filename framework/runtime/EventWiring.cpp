/*
 * Reads a delegate's target and raises NilObjectException when it is empty, so no handler runs.
 */
#include "framework/runtime/EventWiring.h"

Ref<Object> DelegateTargetOrRaise(const Delegate& delegate)
{
    Ref<Object> target = delegate.target();
    if (!target)
        RaiseNilObjectException("the window this control belonged to (it has been closed)");
    return target;
}
