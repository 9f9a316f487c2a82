#pragma once

#include "platform/Component.h"
#include "platform/Event.h"

namespace platform {

// Pointer-down and pointer-up of the element on the same object.
class PointerEvents : public Component {
public:
    Event<>& PointerDown() { return _pointerDown; }
    Event<>& PointerUp() { return _pointerUp; }

private:
    Event<> _pointerDown;
    Event<> _pointerUp;
};

} // namespace platform
