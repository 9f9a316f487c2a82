#pragma once

#include "core/IService.h"

namespace Source::Scripts::Main::Services {

// The character's motion as the level drives it; a revive holds it still while paused.
class IPlayerMoveService : public virtual Infrastructure::IRunnableService {
public:
    virtual void SetRevive(bool isRevive) = 0;
};

} // namespace Source::Scripts::Main::Services
