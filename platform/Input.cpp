#include "platform/Input.h"

#include <algorithm>

#include "platform/UiSystem.h"

namespace platform {

void Input::SetTouches(std::vector<Touch> touches)
{
    _touches = std::move(touches);
    for (const Touch& touch : _touches) {
        auto known = std::find_if(_lastSeen.begin(), _lastSeen.end(), [&](const Touch& t) { return t.fingerId == touch.fingerId; });
        if (known != _lastSeen.end())
            *known = touch;
        else
            _lastSeen.push_back(touch);
    }
    if (!_touches.empty()) {
        Touch latest = _touches.back();
        latest.fingerId = DefaultPointer;
        auto known = std::find_if(_lastSeen.begin(), _lastSeen.end(), [](const Touch& t) { return t.fingerId == DefaultPointer; });
        if (known != _lastSeen.end())
            *known = latest;
        else
            _lastSeen.push_back(latest);
    }
}

bool Input::IsPointerOverUi(int pointerId) const
{
    const auto known = std::find_if(_lastSeen.begin(), _lastSeen.end(), [&](const Touch& t) { return t.fingerId == pointerId; });
    return known != _lastSeen.end() && _ui.HitTest(known->position) != nullptr;
}

} // namespace platform
