#pragma once

#include <cmath>

#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Other {

// Keeps the camera beside its target: the target's x and depth plus the offset, at the
// offset's fixed height. No easing: the position is set every frame. A shake adds a short
// jitter that dies away (a hit).
class SmoothFollow : public platform::Component {
public:
    // 8 pixels at the start, gone after 0.18 s.
    static constexpr float ShakeAmplitude = 0.08f;
    static constexpr float ShakeSeconds = 0.18f;

    explicit SmoothFollow(platform::Vector3 offset = {}) : _offset(offset) {}

    void SetTarget(platform::SceneObject& target) { _target = target.GetHandle(); }
    void Shake() { _shakeLeft = ShakeSeconds; }
    bool IsShaking() const { return _shakeLeft > 0; }

protected:
    void OnFrame() override
    {
        platform::Vector3 shake{};
        if (_shakeLeft > 0) {
            _shakeLeft = std::max(0.0f, _shakeLeft - static_cast<float>(GetEngine().Time().UnscaledDeltaTime()));
            // Two unrelated wobbles, their size falling off as the square of the time left.
            const float left = _shakeLeft / ShakeSeconds;
            const float phase = (ShakeSeconds - _shakeLeft) * 60;
            shake = {ShakeAmplitude * left * left * std::sin(phase * 2.3f), ShakeAmplitude * left * left * std::sin(phase * 3.1f + 1), 0};
        }
        if (const platform::SceneObject* target = _target.Get()) {
            const platform::Vector3 at = target->Position();
            Owner().SetPosition({at.x + _offset.x + shake.x, _offset.y + shake.y, at.z + _offset.z});
        }
    }

private:
    platform::Vector3 _offset;
    platform::Handle<platform::SceneObject> _target;
    float _shakeLeft = 0;
};

} // namespace Source::Scripts::Main::Other
