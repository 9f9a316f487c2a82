#include "platform/Component.h"

#include "platform/SceneObject.h"

namespace platform {

Engine& Component::GetEngine() const { return _owner->GetEngine(); }

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    if (_owner)
        _owner->RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && _owner && _owner->IsActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return _owner->StartRoutine(std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { _owner->StopRoutine(handle); }

} // namespace platform
