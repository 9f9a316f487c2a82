#include "gameplay/Other/MoveToTarget.h"

#include "core/Services.h"
#include "gameplay/Other/HandleOf.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Other {
namespace {

platform::Vector2 MoveTowards(platform::Vector2 current, platform::Vector2 target, float maxDelta)
{
    const platform::Vector2 toTarget = target - current;
    const float distance = toTarget.Length();
    if (distance <= maxDelta || distance == 0)
        return target;
    return current + toTarget * (maxDelta / distance);
}

} // namespace

void MoveToTarget::OnFirstFrame() { _coroutineRunner = Infrastructure::Services::Container().Single<Infrastructure::ICoroutineRunner>(); }

void MoveToTarget::MoveTo(platform::SceneObject& target, CallbackList callback)
{
    if (_isMoving)
        return;
    // A pick-up touched in the frame it came to life has not had its first frame yet.
    if (!_coroutineRunner)
        OnFirstFrame();
    _isMoving = true;
    _flight = _coroutineRunner->StartCoroutine(
        Flight(HandleOf(*this), Owner().GetHandle(), target.GetHandle(), _moveTime, _minScale, std::move(callback)));
}

platform::Routine MoveToTarget::Flight(platform::Handle<MoveToTarget> self, platform::Handle<platform::SceneObject> moved,
    platform::Handle<platform::SceneObject> target, float moveTime, float minScale, CallbackList callback)
{
    platform::SceneObject* object = moved.Get();
    platform::SceneObject* goal = target.Get();
    if (object && goal) {
        const platform::GameTime& time = object->GetEngine().Time();
        // The shrinking runs at the same numeric rate as the move.
        const float speed = (goal->Position().XY() - object->Position().XY()).Length() / moveTime;
        const platform::Vector2 targetScale{minScale, minScale};
        float elapsed = 0;
        while (elapsed < moveTime) {
            const float step = speed * static_cast<float>(time.DeltaTime());
            // Aimed one vertical scale below the target's origin, at the character's feet.
            const platform::Vector3 at = goal->Position();
            const platform::Vector2 destination{at.x, at.y - goal->LocalScale().y};
            const platform::Vector2 position = MoveTowards(object->Position().XY(), destination, step);
            object->SetPosition({position.x, position.y, 0});
            const platform::Vector2 scale = MoveTowards(object->LocalScale().XY(), targetScale, step);
            object->SetLocalScale({scale.x, scale.y, 0});
            co_await platform::NextFrame();
            object = moved.Get();
            goal = target.Get();
            if (!object || !goal)
                break;
            elapsed += static_cast<float>(time.DeltaTime());
        }
        // A target gone mid-way (the character with its scene) still ends the flight; an object
        // gone mid-way leaves nothing to remove.
        if (moved.Exists())
            for (const auto& call : callback)
                call();
    }
    if (MoveToTarget* mover = self.Get()) {
        mover->_isMoving = false;
        mover->_flight = {};
    }
}

} // namespace Source::Scripts::Main::Other
