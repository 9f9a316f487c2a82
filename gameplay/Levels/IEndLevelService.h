#pragma once

#include <cstdint>

#include "core/IService.h"
#include "gameplay/Levels/LevelResult.h"
#include "platform/Event.h"

namespace Source::Scripts::Main::Services {

// Counts the attempts of a level and ends it in a win or a loss.
class IEndLevelService : public virtual Infrastructure::IService {
public:
    virtual platform::Event<Levels::LevelResult>& LevelEnded() = 0;
    virtual void WinLevel() = 0;
    virtual void LoseLevel() = 0;
    // The attempts left after an obstacle took one.
    virtual platform::Event<std::int32_t>& AttemptSpent() = 0;
    // Attempts left / attempts per level.
    virtual float AttemptsFill() const = 0;
    // The level was left while it ran.
    virtual bool IsForceQuit() const = 0;
    virtual void SetRevive(bool isRevive) = 0;
};

} // namespace Source::Scripts::Main::Services
