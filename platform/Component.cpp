/*
 * Passes work that needs the scene on to the owning object. With no owner, Owner() and GetEngine()
 * throw, while the other calls do not.
 */
#include "platform/Component.h"

#include <stdexcept>

#include "platform/SceneObject.h"

namespace platform {

SceneObject& Component::Owner() const
{
    if (!_owner)
        throw std::logic_error(_destroyed
                ? "The component was destroyed and is on no object any more: check its handle or IsDestroyed() after a wait"
                : "The component is on no object: add it with SceneObject::AddComponent");
    return *_owner;
}

Engine& Component::GetEngine() const { return Owner().GetEngine(); }

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    // With no owner, just the flag changes and nothing is refreshed.
    _enabled = enabled;
    if (_owner)
        _owner->RefreshComponent(*this);
}

// On an inactive object this is false even though _enabled stays true.
bool Component::IsActiveAndEnabled() const { return _enabled && _owner && _owner->IsActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine)
{
    // Tested here because Owner() would throw; the routine is dropped without running.
    if (_destroyed || !_owner)
        return {};
    return _owner->StartRoutineOf(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle)
{
    // A destroyed component's routines are already stopped.
    if (_owner)
        _owner->StopRoutine(handle);
}

} // namespace platform
