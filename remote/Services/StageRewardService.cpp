/*
 * Decides whether the current stage is finished and, if it is, pays its reward. A payment has to
 * get past two gates: the completion rule, which also refuses a stage already listed as completed
 * in the runtime cache, and the back end's own passed flag. Paying adds the stage to that cached
 * list, and this is what stops the next check from paying again. The completion rule needs no
 * instance, so it can be asked without causing a payment.
 */
#include "remote/Services/StageRewardService.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/Configs/SoundType.h"
#include "core/Levels/LevelsExtensions.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/Log.h"
#include "screens/Popups/ParametrizedPopupType.h"

namespace Source::Scripts::Remote::Services {

using Main::Levels::LevelsExtensions;

StageRewardService::StageRewardService(Parameters parameters) : _parameters(std::move(parameters))
{
    // The popups hub is left out of this check: its handle is tested when a popup is due, and the
    // reward is paid without it.
    if (!_parameters.BalanceService || !_parameters.RuntimeCacheService || !_parameters.SoundService || !_parameters.RemoteDataProvider
        || !_parameters.Resources)
        throw std::invalid_argument("The stage reward needs every one of its services");
}

// Missing data and stages already completed are turned away before any map is read. After that a
// single level that is not passed decides the answer, however many coins were collected.
bool StageRewardService::IsStageCompleted(const Scripts::Services::IRuntimeCacheService& runtimeCacheService,
    const std::shared_ptr<Configs::StageData>& stage, platform::ResourceStore& resources)
{
    const std::shared_ptr<Configs::StageData> judged = stage ? stage : LevelsExtensions::GetStageById(runtimeCacheService.CurrentStageId());
    const auto& progress = runtimeCacheService.PlayerProgress();
    if (!judged || !judged->LevelData || !progress || !progress->LevelsProgressData)
        return false;
    const std::string stageId = judged->Id.value_or("");
    const auto settings = progress->GetStageSettingsById(stageId);
    if (const auto& completed = runtimeCacheService.CompletedStagesIds();
        completed && std::ranges::find(*completed, stageId) != completed->end())
        return false;

    // Summed in 64 bits, which leaves ample room for adding up the counts of many levels.
    std::int64_t collected = 0;
    std::int64_t placed = 0;
    for (const auto& level : *judged->LevelData) {
        // A null level, or one the player has no progress for, counts as not passed.
        const auto entry = level ? progress->GetLevelProgressById(level->Id.value_or("")) : nullptr;
        if (!entry || !entry->IsPassed.value_or(false))
            return false;
        collected += entry->MaxCollectedCoinsAmount.value_or(0);
        const auto content = LevelsExtensions::GetLeveById(entry->LevelId);
        const auto coins = content ? Main::Levels::LevelMapLoader::CoinsOnMap(resources, content->Map) : std::nullopt;
        if (!coins) {
            // Coins that cannot be counted cannot make the share: the stage is not judged done.
            platform::Log::Error("The coins of level " + entry->LevelId.value_or("") + " are unknown: its map cannot be read");
            return false;
        }
        placed += *coins;
    }
    // Handled apart because the share below would divide by zero.
    if (placed == 0)
        return collected > 0;
    // PassPercent is a share of 1, not of 100: 45 coins of 60 give 0.75, which meets a PassPercent
    // of 0.75 but not one of 0.8.
    return static_cast<float>(collected) / static_cast<float>(placed) >= settings->PassPercent;
}

void StageRewardService::CheckForRewardAndShowPopup()
{
    const auto& cache = *_parameters.RuntimeCacheService;
    const auto stage = LevelsExtensions::GetStageById(cache.CurrentStageId());
    if (!stage || !IsStageCompleted(cache, stage, *_parameters.Resources))
        return;
    // The player progress needs no test here, since IsStageCompleted returns false without it.
    const auto settings = cache.PlayerProgress()->GetStageSettingsById(stage->Id.value_or(""));
    // The back end counts the stage as completed already: it was paid in an earlier run.
    if (settings->IsPassed)
        return;
    CollectStageReward(*stage, *settings);
}

// Checks nothing itself: the caller must have established that the reward is due, or it is paid
// again.
void StageRewardService::CollectStageReward(const Configs::StageData& stage, const Progress::StageSettings& stageSettings)
{
    const std::string stageId = stage.Id.value_or("");
    _parameters.BalanceService->Add(stageSettings.RewardAmount);
    if (Popups::MenuScenePopupsHub* hub = _parameters.MenuScenePopupsHub.Get())
        hub->Show(Popups::ParametrizedPopupType::StageReward, stageSettings.RewardAmount);
    auto& cache = *_parameters.RuntimeCacheService;
    const auto& previous = cache.CompletedStagesIds();
    // The list is copied, extended and set as a whole, so whoever still holds the earlier array
    // does not see it change.
    auto completed = previous ? MakeArray(*previous) : MakeArray<std::string>();
    completed->push_back(stageId);
    cache.SetCompletedStagesIds(std::move(completed));
    _parameters.SoundService->PlaySound(Configs::SoundType::StageReward, false);
    // Not awaited and not retried: the reward stays paid here whatever the back end answers.
    static_cast<void>(_parameters.RemoteDataProvider->TryUpdateCompleteStage(stageId));
}

} // namespace Source::Scripts::Remote::Services
