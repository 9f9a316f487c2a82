#pragma once

#include "core/IService.h"

namespace Source::Scripts::Remote::Services {

// Pays a completed stage's coin reward, once.
class IStageRewardService : public virtual Infrastructure::IService {
public:
    // Pays the current stage's reward if it is due: the stage is complete, not yet paid in
    // this run and not counted as passed by the back end.
    virtual void CheckForRewardAndShowPopup() = 0;
};

} // namespace Source::Scripts::Remote::Services
