#pragma once

#include <memory>

#include "core/ICoroutineRunner.h"
#include "gameplay/Other/DestroyHandler.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

namespace platform {
class SceneObject;
}

namespace Source::Scripts::Main::Other {

// Flies its object to a target while shrinking it, then makes the calls it was given (a coin
// drawn by a magnet). The flight is a frame routine on the level scene's runner, so it ends
// with the scene; it stops early when the object or the target is gone.
class MoveToTarget : public platform::Component {
public:
    static constexpr float DefaultMoveTime = 0.5f;
    static constexpr float DefaultMinScale = 0.05f;

    explicit MoveToTarget(float moveTime = DefaultMoveTime, float minScale = DefaultMinScale) : _moveTime(moveTime), _minScale(minScale) {}

    // Starts the flight toward the target, unless one is already under way.
    void MoveTo(platform::SceneObject& target, CallbackList callback);
    bool IsMoving() const { return _isMoving; }
    float MoveTime() const { return _moveTime; }
    float MinScale() const { return _minScale; }

protected:
    void OnFirstFrame() override;

private:
    static platform::Routine Flight(platform::Handle<MoveToTarget> self, platform::Handle<platform::SceneObject> moved,
        platform::Handle<platform::SceneObject> target, float moveTime, float minScale, CallbackList callback);

    float _moveTime;
    float _minScale;
    std::shared_ptr<Infrastructure::ICoroutineRunner> _coroutineRunner;
    platform::RoutineHandle _flight;
    bool _isMoving = false;
};

} // namespace Source::Scripts::Main::Other
