#pragma once

#include "core/IService.h"
#include "platform/Event.h"

namespace Source::Scripts::Services {

// Turns every new touch that is not on the interface, and Space or Up on a keyboard, into a
// jump request.
class IInputService : public virtual Infrastructure::IRunnableService {
public:
    virtual platform::Event<>& JumpPerformed() = 0;
};

} // namespace Source::Scripts::Services
