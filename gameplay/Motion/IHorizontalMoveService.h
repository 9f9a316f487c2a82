#pragma once

#include "core/IService.h"

namespace Source::Scripts::Main::Services {

// The character's run to the right.
class IHorizontalMoveService : public virtual Infrastructure::IService {
public:
    // The run speed, world units per second.
    virtual float Velocity() const = 0;
};

} // namespace Source::Scripts::Main::Services
