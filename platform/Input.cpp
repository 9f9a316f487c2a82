/*
 * Remembers where each pointer was last seen, so that the interface hit test can still answer for
 * a finger that has lifted.
 */
#include "platform/Input.h"

#include <algorithm>

#include "platform/ui/UiSystem.h"

namespace platform {

void Input::SetTouches(std::vector<Touch> touches)
{
    _touches = std::move(touches);
    for (const Touch& touch : _touches)
        _lastSeen[touch.fingerId] = touch.position;
    // The last touch listed becomes the default pointer; a frame without touches leaves its place
    // unchanged.
    if (!_touches.empty())
        _lastSeen[DefaultPointer] = _touches.back().position;
}

bool Input::IsPointerOverUi(int pointerId) const
{
    const auto known = _lastSeen.find(pointerId);
    return known != _lastSeen.end() && _ui.HitTest(known->second) != nullptr;
}

bool Input::IsOverUi(Vector2 point) const { return _ui.HitTest(point) != nullptr; }

bool Input::WasPressed(Key key) const { return std::find(_pressedKeys.begin(), _pressedKeys.end(), key) != _pressedKeys.end(); }

} // namespace platform
