#pragma once

#include "core/IService.h"

namespace Source::Scripts::Main::Services {

// The character's vertical motion: jumps, gravity, landing.
class IJumpService : public virtual Infrastructure::IRunnableService {
public:
    // Vertical speed, positive upwards.
    virtual float Velocity() const = 0;
    virtual bool IsGrounded() const = 0;
    // More than two jump requests since the last landing: the double-jump animation's cue.
    virtual bool IsSecondJump() const = 0;
    // A fresh set of jumps, falling gently.
    virtual void ResetJump() = 0;
};

} // namespace Source::Scripts::Main::Services
