#pragma once

#include "core/IService.h"
#include "platform/Event.h"

namespace Source::Scripts::Main::Services {

// Raises LevelStarted once, on the first tap of a level that is not on the interface.
class IStartLevelService : public virtual Infrastructure::IService {
public:
    virtual platform::Event<>& LevelStarted() = 0;
};

} // namespace Source::Scripts::Main::Services
