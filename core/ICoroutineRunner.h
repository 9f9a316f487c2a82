#pragma once

#include "core/IService.h"
#include "platform/Routine.h"

namespace Source::Scripts::Infrastructure {

// Starts frame routines on a scene object; they end when that object is destroyed (for
// example with its scene).
class ICoroutineRunner : public virtual IService {
public:
    virtual platform::RoutineHandle StartCoroutine(platform::Routine routine) = 0;
    virtual void StopCoroutine(platform::RoutineHandle handle) = 0;
};

} // namespace Source::Scripts::Infrastructure
