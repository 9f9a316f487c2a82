#pragma once

#include "core/IService.h"

namespace Source::Scripts::Main::Services {

// The row of backdrop images behind the level, recycled as the character runs right.
class IBackgroundScrollService : public virtual Infrastructure::IRunnableService {
public:
    // Builds the row again at its starting place (a revive); the start image is not put back.
    virtual void Reset() = 0;
};

} // namespace Source::Scripts::Main::Services
