#pragma once

#include <memory>

#include "core/Configs/StageData.h"
#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Services/IBalanceService.h"
#include "gameplay/Services/ISoundService.h"
#include "platform/Handle.h"
#include "platform/ResourceStore.h"
#include "progress/StageSettings.h"
#include "remote/IRemoteDataProvider.h"
#include "remote/Services/IStageRewardService.h"
#include "screens/Popups/MenuScenePopupsHub.h"

namespace Source::Scripts::Remote::Services {

// A stage is complete when every one of its levels is passed and the player has collected at
// least the stage's pass share of the coins its maps hold. Completion pays the stage's reward
// into the balance, shows it, marks the stage completed for the rest of the run and tells the
// back end. Nothing is saved here: the next level's end carries the balance and the completed
// stages into the progress.
class StageRewardService final : public IStageRewardService {
public:
    struct Parameters {
        std::shared_ptr<Main::Services::IBalanceService> BalanceService;
        std::shared_ptr<Scripts::Services::IRuntimeCacheService> RuntimeCacheService;
        std::shared_ptr<Scripts::Services::ISoundService> SoundService;
        std::shared_ptr<IRemoteDataProvider> RemoteDataProvider;
        platform::Handle<Popups::MenuScenePopupsHub> MenuScenePopupsHub;
        // Where the levels' maps are, for their coins.
        std::shared_ptr<platform::ResourceStore> Resources;
    };

    explicit StageRewardService(Parameters parameters);

    void CheckForRewardAndShowPopup() override;

    // The completion rule, for the stage given or, with none, the run's current stage. A stage
    // already paid in this run (or stored as completed) does not count as completed again. The
    // share is compared in 32-bit floats, equality counting; a stage whose maps hold no coin is
    // complete once any coin was collected. The resources hold the levels' maps.
    static bool IsStageCompleted(const Scripts::Services::IRuntimeCacheService& runtimeCacheService,
        const std::shared_ptr<Configs::StageData>& stage, platform::ResourceStore& resources);

private:
    void CollectStageReward(const Configs::StageData& stage, const Progress::StageSettings& stageSettings);

    Parameters _parameters;
};

} // namespace Source::Scripts::Remote::Services
