#pragma once

#include "core/IService.h"

namespace Source::Scripts::Services {

// The player's switch for all sound and music. The choice is kept on the device and holds
// from the first frame of every later start.
class ISoundSwitchService : public virtual Infrastructure::IService {
public:
    virtual bool IsSoundOn() const = 0;
    virtual void SetSoundOn(bool on) = 0;
};

} // namespace Source::Scripts::Services
