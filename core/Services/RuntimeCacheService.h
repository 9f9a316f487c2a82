/*
 * Keeps the run's state in memory as plain members behind getters and setters. The constructor
 * takes the completed stages and the last opened level out of the progress record; from then on a
 * setter here changes the cache alone, and the record stays as it was. Apart from the game mode,
 * getters return references to the members, so a reference kept across a later set shows the new
 * value.
 */
#pragma once

#include "core/Services/IRuntimeCacheService.h"

namespace Source::Scripts::Services {

// The progress record passed in must not be null, because the constructor reads two of its fields.
class RuntimeCacheService final : public IRuntimeCacheService {
public:
    // Seeds the completed stages (the record's own array, not a copy) and the last opened
    // level from the progress record; those are not reseeded when the record is replaced.
    RuntimeCacheService(std::shared_ptr<Progress::PlayerProgressData> playerProgress, Services::GameMode gameMode)
        : _playerProgress(std::move(playerProgress))
        , _gameMode(gameMode)
        , _completedStagesIds(_playerProgress->CompletedStagesIds)
        , _lastOpenedLevelId(_playerProgress->LastOpenedLevelId)
    {
    }

    const std::shared_ptr<Progress::PlayerProgressData>& PlayerProgress() const override { return _playerProgress; }
    void SetPlayerProgress(std::shared_ptr<Progress::PlayerProgressData> progress) override { _playerProgress = std::move(progress); }
    const OptionalString& CurrentStageId() const override { return _currentStageId; }
    void SetCurrentStageId(OptionalString stageId) override { _currentStageId = std::move(stageId); }
    const OptionalString& CurrentLevelId() const override { return _currentLevelId; }
    void SetCurrentLevelId(OptionalString levelId) override { _currentLevelId = std::move(levelId); }
    // The type is written as Services::GameMode because inside the class the method of the same
    // name hides the enum.
    Services::GameMode GameMode() const override { return _gameMode; }
    void SetGameMode(Services::GameMode mode) override { _gameMode = mode; }
    const SharedArray<std::string>& CollectedLivesBoxesIds() const override { return _collectedLivesBoxesIds; }
    void SetCollectedLivesBoxesIds(SharedArray<std::string> ids) override { _collectedLivesBoxesIds = std::move(ids); }
    const SharedArray<std::string>& CollectedCoinsBoxesIds() const override { return _collectedCoinsBoxesIds; }
    void SetCollectedCoinsBoxesIds(SharedArray<std::string> ids) override { _collectedCoinsBoxesIds = std::move(ids); }
    const SharedArray<std::string>& CompletedStagesIds() const override { return _completedStagesIds; }
    void SetCompletedStagesIds(SharedArray<std::string> ids) override { _completedStagesIds = std::move(ids); }
    const OptionalString& LastOpenedLevelId() const override { return _lastOpenedLevelId; }
    void SetLastOpenedLevelId(OptionalString levelId) override { _lastOpenedLevelId = std::move(levelId); }
    const std::shared_ptr<Services::MainSceneData>& MainSceneData() const override { return _mainSceneData; }
    void SetMainSceneData(std::shared_ptr<Services::MainSceneData> data) override { _mainSceneData = std::move(data); }

private:
    // Has to stay declared above _completedStagesIds and _lastOpenedLevelId: members are
    // initialised in declaration order, and those two read the record through this member, the
    // parameter having been moved from by then.
    std::shared_ptr<Progress::PlayerProgressData> _playerProgress;
    OptionalString _currentStageId;
    OptionalString _currentLevelId;
    Services::GameMode _gameMode;
    // Nothing in this class empties the two box lists; they carry over from scene to scene until a
    // writer stores a new array.
    SharedArray<std::string> _collectedLivesBoxesIds;
    SharedArray<std::string> _collectedCoinsBoxesIds;
    SharedArray<std::string> _completedStagesIds;
    OptionalString _lastOpenedLevelId;
    // Null until the first SetMainSceneData, so readers have to check it.
    std::shared_ptr<Services::MainSceneData> _mainSceneData;
};

} // namespace Source::Scripts::Services
