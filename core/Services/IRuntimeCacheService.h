#pragma once

#include <memory>

#include "core/IService.h"
#include "core/Services/GameMode.h"
#include "core/Services/MainSceneData.h"
#include "core/SharedArray.h"
#include "progress/PlayerProgressData.h"

namespace Source::Scripts::Services {

// The state of the current run that outlives a scene. Plain slots: no property validates,
// raises or saves anything; other parts decide when to write them. Arrays are values: writers
// store a new array instead of editing the one held here.
class IRuntimeCacheService : public virtual Infrastructure::IService {
public:
    virtual const std::shared_ptr<Progress::PlayerProgressData>& PlayerProgress() const = 0;
    virtual void SetPlayerProgress(std::shared_ptr<Progress::PlayerProgressData> progress) = 0;
    virtual const OptionalString& CurrentStageId() const = 0;
    virtual void SetCurrentStageId(OptionalString stageId) = 0;
    virtual const OptionalString& CurrentLevelId() const = 0;
    virtual void SetCurrentLevelId(OptionalString levelId) = 0;
    virtual Services::GameMode GameMode() const = 0;
    virtual void SetGameMode(Services::GameMode mode) = 0;
    virtual const SharedArray<std::string>& CollectedLivesBoxesIds() const = 0;
    virtual void SetCollectedLivesBoxesIds(SharedArray<std::string> ids) = 0;
    virtual const SharedArray<std::string>& CollectedCoinsBoxesIds() const = 0;
    virtual void SetCollectedCoinsBoxesIds(SharedArray<std::string> ids) = 0;
    virtual const SharedArray<std::string>& CompletedStagesIds() const = 0;
    virtual void SetCompletedStagesIds(SharedArray<std::string> ids) = 0;
    virtual const OptionalString& LastOpenedLevelId() const = 0;
    virtual void SetLastOpenedLevelId(OptionalString levelId) = 0;
    virtual const std::shared_ptr<Services::MainSceneData>& MainSceneData() const = 0;
    virtual void SetMainSceneData(std::shared_ptr<Services::MainSceneData> data) = 0;
};

} // namespace Source::Scripts::Services
