#pragma once

#include <memory>

#include "core/Configs/StageData.h"
#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Pickups/ICoinsCollectService.h"
#include "gameplay/Services/IBalanceService.h"
#include "gameplay/Services/IHealthService.h"
#include "platform/Event.h"
#include "platform/ResourceStore.h"
#include "platform/devices/IClock.h"
#include "platform/Task.h"
#include "progress/IProgressWriteService.h"
#include "progress/ISaveLoadService.h"

namespace Source::Scripts::Progress {

// At each end of a level: the level's statistics, which level opens next (in the stage, or the
// next stage when the stage's coins and passes allow), a new progress record made current in
// the run's cache at once, and its save, which may finish after the level scene is gone.
class ProgressWriteService final : public IProgressWriteService, public std::enable_shared_from_this<ProgressWriteService> {
public:
    struct Parameters {
        std::shared_ptr<Main::Services::IEndLevelService> EndLevelService;
        std::shared_ptr<ISaveLoadService> SaveLoadService;
        std::shared_ptr<Services::IRuntimeCacheService> RuntimeCacheService;
        std::shared_ptr<Main::Services::IBalanceService> BalanceService;
        std::shared_ptr<Services::IHealthService> HealthService;
        std::shared_ptr<Main::Services::ICoinsCollectService> CoinsCollectService;
        // Where the levels' maps are, for their coin counts.
        std::shared_ptr<platform::ResourceStore> Resources;
        // The time a lost life is stamped with.
        std::shared_ptr<const platform::IClock> Clock;
    };

    // Subscribes to the end of the level for the service's whole life. Make it through
    // std::make_shared: the save of a level's end holds the service until it is done.
    explicit ProgressWriteService(Parameters parameters);

    // Whether the stage's levels together hold enough of its coins (its pass share, in 32-bit
    // floats); a stage whose maps hold no coin is complete only if coins were counted anyway.
    bool IsCollectedEnoughCoinsOnStage(const PlayerProgressData& playerProgressData, const Configs::StageData& stage) const;
    // Whether every level of the stage is recorded as passed.
    static bool IsAllLevelsPassedOnStage(const PlayerProgressData& playerProgressData, const Configs::StageData& stage);

private:
    platform::Task<void> OnLevelEndedAsync(Main::Levels::LevelResult result);
    platform::Task<void> WriteProgressAsync(Main::Levels::LevelResult result);
    std::shared_ptr<PlayerProgressData> GetUpdatedPlayerProgress(const std::shared_ptr<PlayerProgressData>& playerProgressData, Main::Levels::LevelResult result) const;
    std::shared_ptr<LevelProgressData> UpdatedLevelProgressData(const std::shared_ptr<LevelProgressData>& currentLevelProgressData, Main::Levels::LevelResult levelResult) const;
    std::shared_ptr<LevelProgressData> UpdateLevelProgress(const LevelProgressData& currentLevelProgressData) const;
    std::shared_ptr<LevelProgressData> CreateLevelProgress(const OptionalString& levelId, const OptionalString& stageId) const;
    static SharedArray<std::shared_ptr<LevelProgressData>> GetLevelsProgressDataArray(const PlayerProgressData& playerProgressData,
        const std::shared_ptr<LevelProgressData>& currentLevelProgressData, const std::shared_ptr<LevelProgressData>& updatedLevelProgressData);
    OptionalString GetLastOpenedLevelId(const PlayerProgressData& playerProgressData, const LevelProgressData& updatedLevelProgressData) const;

    Parameters _parameters;
    platform::Subscription _levelEnded;
};

} // namespace Source::Scripts::Progress
