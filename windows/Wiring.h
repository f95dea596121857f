#pragma once

#include "framework/runtime/EventWiring.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/PushButton.h"

// The stubs, one per event number, and the invokers, one per handler
// signature, that carry control events to the windows' methods.
inline constexpr Stub AddHandlerStub17 = &AddHandlerStub<17>;
inline constexpr Stub AddHandlerStub1 = &AddHandlerStub<1>;
inline constexpr Stub AddHandlerStub6 = &AddHandlerStub<6>;
inline constexpr Stub AddHandlerStub15 = &AddHandlerStub<15>;

inline constexpr Invoker IM_InvokeBevelButton = &InvokeWithSender<BevelButton>;
inline constexpr Invoker IM_InvokeBevelButtonDragItemInt32 = &InvokeWithSenderDragItemInt32<BevelButton>;
inline constexpr Invoker IM_InvokePushButton = &InvokeWithSender<PushButton>;

inline constexpr const char* SignatureBevelButton = "( BevelButton )";
inline constexpr const char* SignatureBevelButtonDragItemInt32 = "( BevelButton, DragItem, Int32 )";
inline constexpr const char* SignaturePushButton = "( PushButton )";

// Delegates of kind 1 hold their window weakly.
inline constexpr int WeakMethodDelegate = 1;
