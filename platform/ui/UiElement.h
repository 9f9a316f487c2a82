#pragma once

#include "platform/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

// An element of the interface: its rectangle, and whether it takes pointers (a pointer over
// it is "over the interface", and it can be pressed).
class UiElement : public Component {
public:
    const Rect& Bounds() const { return _bounds; }
    void SetBounds(Rect bounds) { _bounds = bounds; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

private:
    Rect _bounds;
    bool _raycastTarget = true;
};

} // namespace platform
