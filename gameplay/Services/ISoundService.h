#pragma once

#include "core/Configs/SoundType.h"
#include "core/IService.h"

namespace Source::Scripts::Services {

// Sound effects on a pool of sources that grows when every source is busy.
class ISoundService : public virtual Infrastructure::IService {
public:
    // Plays the type's clip on the first idle source, looping when asked.
    virtual void PlaySound(Configs::SoundType soundType, bool setLoop) = 0;
    // Stops the first source, in pool order, that is playing the type's clip.
    virtual void StopSound(Configs::SoundType soundType) = 0;
};

} // namespace Source::Scripts::Services
