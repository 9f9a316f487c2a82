#pragma once

#include "core/IService.h"
#include "platform/Event.h"
#include "platform/Input.h"

namespace Source::Scripts::Services {

// The keys that tap the level on a keyboard.
inline constexpr platform::Key LevelTapKeys[] = {platform::Key::Space, platform::Key::Up};

// Turns every new touch that is not on the interface, and Space or Up on a keyboard, into a
// jump request.
class IInputService : public virtual Infrastructure::IRunnableService {
public:
    virtual platform::Event<>& JumpPerformed() = 0;
};

} // namespace Source::Scripts::Services
