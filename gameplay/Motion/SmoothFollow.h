#pragma once

#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Other {

// Keeps the camera beside its target: the target's x and depth plus the offset, at the
// offset's fixed height. No easing: the position is set every frame.
class SmoothFollow : public platform::Component {
public:
    explicit SmoothFollow(platform::Vector3 offset = {}) : _offset(offset) {}

    void SetTarget(platform::SceneObject& target) { _target = target.GetHandle(); }

protected:
    void OnFrame() override
    {
        if (const platform::SceneObject* target = _target.Get()) {
            const platform::Vector3 at = target->Position();
            Owner().SetPosition({at.x + _offset.x, _offset.y, at.z + _offset.z});
        }
    }

private:
    platform::Vector3 _offset;
    platform::Handle<platform::SceneObject> _target;
};

} // namespace Source::Scripts::Main::Other
