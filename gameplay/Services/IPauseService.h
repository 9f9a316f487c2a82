#pragma once

#include "core/IService.h"

namespace Source::Scripts::Main::Services {

// Freezes the level's pauseable services at once and lets them go on after a 3-second
// countdown. A revive locks it, so that neither the pause panel nor a popup interferes.
class IPauseService : public virtual Infrastructure::IService {
public:
    virtual void Pause() = 0;
    // Starts the countdown; play goes on when it ends.
    virtual void Resume() = 0;
    virtual void LockPausing() = 0;
    virtual void UnLockPausing() = 0;
    virtual bool IsPausingLocked() const = 0;
    // Whether play stands still with no countdown under way: paused, and not resumed since.
    virtual bool IsHeld() const = 0;
};

} // namespace Source::Scripts::Main::Services
