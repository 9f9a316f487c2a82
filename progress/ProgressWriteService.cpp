#include "progress/ProgressWriteService.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "core/Levels/LevelsExtensions.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/Log.h"

namespace Source::Scripts::Progress {
namespace {

using Main::Levels::LevelResult;
using Main::Levels::LevelsExtensions;

} // namespace

ProgressWriteService::ProgressWriteService(Parameters parameters) : _parameters(std::move(parameters))
{
    // Held for the service's life: the end-level service goes with the scene, and this with it.
    _levelEnded = _parameters.EndLevelService->LevelEnded().Subscribe([this](LevelResult result) {
        // Started, not awaited: the new record is current before the next handler runs, and the
        // save goes on in the background.
        auto writing = OnLevelEndedAsync(result);
    });
}

platform::Task<void> ProgressWriteService::OnLevelEndedAsync(LevelResult result)
{
    // The save may end after the level scene and this service are gone: hold the service.
    const auto self = shared_from_this();
    co_await WriteProgressAsync(result);
}

platform::Task<void> ProgressWriteService::WriteProgressAsync(LevelResult result)
{
    const auto self = shared_from_this();
    const std::shared_ptr<PlayerProgressData> oldRecord = _parameters.RuntimeCacheService->PlayerProgress();
    const std::shared_ptr<PlayerProgressData> newRecord = GetUpdatedPlayerProgress(oldRecord, result);
    _parameters.RuntimeCacheService->SetPlayerProgress(newRecord);
    const std::shared_ptr<ISaveLoadService> saveLoadService = _parameters.SaveLoadService;
    try {
        co_await saveLoadService->SaveProgress(newRecord);
        if (saveLoadService->GetSaveStatus() != SaveStatus::Successful)
            platform::Log::Error("Failed to save progress. SaveStatus: " + std::string(SaveStatusName(saveLoadService->GetSaveStatus())));
    } catch (const std::exception& error) {
        platform::Log::Error(std::string("Exception during saving progress: ") + error.what());
    }
}

std::shared_ptr<PlayerProgressData> ProgressWriteService::GetUpdatedPlayerProgress(
    const std::shared_ptr<PlayerProgressData>& playerProgressData, LevelResult result) const
{
    const auto& cache = *_parameters.RuntimeCacheService;
    const std::shared_ptr<LevelProgressData> existing = playerProgressData->GetLevelProgressById(cache.CurrentLevelId().value_or(""));
    const std::shared_ptr<LevelProgressData> updated = UpdatedLevelProgressData(existing, result);
    const auto levels = GetLevelsProgressDataArray(*playerProgressData, existing, updated);
    // The end-level service spent a life just before it reported the loss.
    const std::optional<platform::DateTime> lifeSpentAt = result == LevelResult::Lose
        ? std::optional(_parameters.Clock->UtcNow())
        : playerProgressData->LastLifeSpentAt;
    // The old record carries the new entry too (so a failure below leaves it recorded).
    playerProgressData->LevelsProgressData = levels;
    const OptionalString lastOpened = GetLastOpenedLevelId(*playerProgressData, *updated);

    auto record = PlayerProgressData::New(playerProgressData->UserId, playerProgressData->UserPhoneDigits, std::nullopt);
    record->UserName = playerProgressData->UserName;
    record->WithBalance(_parameters.BalanceService->Balance());
    record->WithLives(_parameters.HealthService->CurrentHealth());
    record->WithLastLifeSpentAt(lifeSpentAt);
    record->WithLevelsProgress(levels);
    record->WithLastOpenedLevelId(lastOpened);
    record->WithCompletedStages(cache.CompletedStagesIds());
    record->WithStagesSettings(playerProgressData->StagesSettings);
    record->WithCollectedPromoCodes(cache.PlayerProgress()->CollectedPromoCodes);
    return record;
}

std::shared_ptr<LevelProgressData> ProgressWriteService::UpdatedLevelProgressData(
    const std::shared_ptr<LevelProgressData>& currentLevelProgressData, LevelResult levelResult) const
{
    const bool won = levelResult == LevelResult::Win;
    if (currentLevelProgressData) {
        auto updated = UpdateLevelProgress(*currentLevelProgressData);
        // A level once passed stays passed.
        updated->IsPassed = currentLevelProgressData->IsPassed.value_or(false) || won;
        return updated;
    }
    const auto& cache = *_parameters.RuntimeCacheService;
    auto created = CreateLevelProgress(cache.CurrentLevelId(), cache.CurrentStageId());
    created->IsPassed = won;
    return created;
}

std::shared_ptr<LevelProgressData> ProgressWriteService::UpdateLevelProgress(const LevelProgressData& currentLevelProgressData) const
{
    const auto& cache = *_parameters.RuntimeCacheService;
    auto updated = LevelProgressData::New(currentLevelProgressData.LevelId, currentLevelProgressData.StageId);
    updated->MaxCollectedCoinsAmount = std::max(_parameters.CoinsCollectService->CollectedCoinsAmount(), currentLevelProgressData.MaxCollectedCoinsAmount.value_or(0));
    // A stored count at the top of its range stays there rather than wrapping.
    const std::int32_t attempts = currentLevelProgressData.Attempts.value_or(0);
    updated->Attempts = attempts < std::numeric_limits<std::int32_t>::max() ? attempts + 1 : attempts;
    // The level builder seeded these from the entry and the box service added this play's.
    updated->CollectedLivesBoxesIds = cache.CollectedLivesBoxesIds();
    updated->CollectedCoinsBoxesIds = cache.CollectedCoinsBoxesIds();
    return updated;
}

std::shared_ptr<LevelProgressData> ProgressWriteService::CreateLevelProgress(const OptionalString& levelId, const OptionalString& stageId) const
{
    const auto& cache = *_parameters.RuntimeCacheService;
    auto created = LevelProgressData::New(levelId, stageId);
    created->MaxCollectedCoinsAmount = _parameters.CoinsCollectService->CollectedCoinsAmount();
    created->Attempts = 1;
    created->CollectedLivesBoxesIds = cache.CollectedLivesBoxesIds();
    created->CollectedCoinsBoxesIds = cache.CollectedCoinsBoxesIds();
    return created;
}

SharedArray<std::shared_ptr<LevelProgressData>> ProgressWriteService::GetLevelsProgressDataArray(const PlayerProgressData& playerProgressData,
    const std::shared_ptr<LevelProgressData>& currentLevelProgressData, const std::shared_ptr<LevelProgressData>& updatedLevelProgressData)
{
    if (!playerProgressData.LevelsProgressData)
        return MakeArray<std::shared_ptr<LevelProgressData>>({updatedLevelProgressData});
    if (!currentLevelProgressData) {
        auto levels = MakeArray<std::shared_ptr<LevelProgressData>>(*playerProgressData.LevelsProgressData);
        levels->push_back(updatedLevelProgressData);
        return levels;
    }
    // The record's own array, with the entry replaced where it stood.
    auto& levels = playerProgressData.LevelsProgressData;
    for (auto& entry : *levels)
        if (entry == currentLevelProgressData)
            entry = updatedLevelProgressData;
    return levels;
}

OptionalString ProgressWriteService::GetLastOpenedLevelId(const PlayerProgressData& playerProgressData, const LevelProgressData& updatedLevelProgressData) const
{
    const OptionalString& stored = playerProgressData.LastOpenedLevelId;
    if (!updatedLevelProgressData.IsPassed.value_or(false))
        return stored;
    const auto stage = LevelsExtensions::GetStageById(updatedLevelProgressData.StageId);
    const std::string levelId = updatedLevelProgressData.LevelId.value_or("");
    if (!stage)
        throw std::runtime_error("Can't find stage for level with id: " + levelId);
    if (!stage->LevelData)
        throw std::runtime_error("Levels list in stage for level with id: " + levelId + " is null");

    LevelsExtensions::LevelPtr candidate = LevelsExtensions::GetNextLevel(updatedLevelProgressData.LevelId);
    if (!candidate)
        return stored; // the end of the last stage
    if (LevelsExtensions::GetLatestLevel({candidate->Id, stored}) != candidate->Id.value_or("")) {
        // The stored level already lies beyond (an earlier level replayed): what may open now is
        // the next stage.
        const auto nextStage = LevelsExtensions::GetNextStage(stage->Id);
        candidate = nextStage && nextStage->LevelData && !nextStage->LevelData->empty() ? nextStage->LevelData->front() : nullptr;
    }
    if (!candidate)
        return stored;

    const bool reachesStored = LevelsExtensions::GetLatestLevel({stored, candidate->Id}) == candidate->Id.value_or("");
    const auto candidateStage = LevelsExtensions::GetStageByLevelId(candidate->Id);
    if (reachesStored && candidateStage == stage)
        return candidate->Id;
    const bool enoughCoins = IsCollectedEnoughCoinsOnStage(playerProgressData, *stage);
    const bool allPassed = IsAllLevelsPassedOnStage(playerProgressData, *stage);
    if (reachesStored && enoughCoins && allPassed)
        return candidate->Id;
    return stored;
}

bool ProgressWriteService::IsCollectedEnoughCoinsOnStage(const PlayerProgressData& playerProgressData, const Configs::StageData& stage) const
{
    const auto settings = _parameters.RuntimeCacheService->PlayerProgress()->GetStageSettingsById(stage.Id.value_or(""));
    std::int64_t collected = 0;
    std::int64_t total = 0;
    for (const auto& level : *stage.LevelData) {
        const auto entry = playerProgressData.GetLevelProgressById(level->Id.value_or(""));
        if (!entry)
            return false;
        collected += entry->MaxCollectedCoinsAmount.value_or(0);
        const auto coins = Main::Levels::LevelMapLoader::CoinsOnMap(*_parameters.Resources, level->Map);
        if (!coins) {
            // The map cannot be read: its coins are unknown, so the stage cannot be judged done.
            platform::Log::Error("The coins of level " + level->Id.value_or("") + " are unknown: its map '" + level->Map + "' cannot be read");
            return false;
        }
        total += *coins;
    }
    // A stage whose maps hold no coin: no coins counted is 0/0, never enough; any coin is more
    // than all of them.
    if (total == 0)
        return collected > 0;
    return settings->PassPercent <= static_cast<float>(collected) / static_cast<float>(total);
}

bool ProgressWriteService::IsAllLevelsPassedOnStage(const PlayerProgressData& playerProgressData, const Configs::StageData& stage)
{
    if (!stage.LevelData)
        return true;
    for (const auto& level : *stage.LevelData) {
        const auto entry = playerProgressData.GetLevelProgressById(level->Id.value_or(""));
        if (!entry || !entry->IsPassed.value_or(false))
            return false;
    }
    return true;
}

} // namespace Source::Scripts::Progress
