#pragma once

#include "core/IService.h"
#include "core/SharedArray.h"

namespace Source::Scripts::Services {

// The one looping music track: the menu's or the stage's.
class IMusicService : public virtual Infrastructure::IService {
public:
    // Plays the stage's track from its start.
    virtual void PlayMusicForStage(const OptionalString& stageId) = 0;
    // Plays the menu track from its start.
    virtual void PlayMenuMusic() = 0;
    virtual void PauseMusic() = 0;
    // Continues a paused track where it was paused.
    virtual void ResumeMusic() = 0;
};

} // namespace Source::Scripts::Services
