#pragma once

#include <memory>

#include "core/IService.h"
#include "platform/Task.h"
#include "progress/LoadStatus.h"
#include "progress/PlayerProgressData.h"
#include "progress/SaveStatus.h"

namespace Source::Scripts::Progress {

// Where the player's progress is stored and fetched. Callers await an operation, then read its
// status; a load returns a record also when it fails (each store says which).
class ISaveLoadService : public virtual Infrastructure::IService {
public:
    virtual SaveStatus GetSaveStatus() const = 0;
    virtual LoadStatus GetLoadStatus() const = 0;
    // The record is read when the save begins; a later change to it does not reach this save.
    virtual platform::Task<void> SaveProgress(std::shared_ptr<PlayerProgressData> playerProgressData) = 0;
    virtual platform::Task<std::shared_ptr<PlayerProgressData>> LoadProgress() = 0;
    // Whether a save is still on its way (frames must run for it to finish): the last one
    // started or, where saves overlap, any of them.
    virtual bool IsSaving() const { return GetSaveStatus() == SaveStatus::InProgress; }
};

} // namespace Source::Scripts::Progress
