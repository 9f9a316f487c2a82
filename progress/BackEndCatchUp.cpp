#include "progress/BackEndCatchUp.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/Levels/LevelsExtensions.h"
#include "platform/Log.h"
#include "progress/RemoteSaveLoadService.h"

namespace Source::Scripts::Progress {
namespace {

using Main::Levels::LevelsExtensions;
namespace Data = Remote::Data;

// Ids of the first list followed by those of the second it lacks; no list on either side stays
// no list.
SharedArray<std::string> UnionOf(const SharedArray<std::string>& first, const SharedArray<std::string>& second)
{
    if (!first && !second)
        return nullptr;
    auto ids = first ? MakeArray(*first) : MakeArray<std::string>();
    if (second)
        for (const auto& id : *second)
            if (std::ranges::find(*ids, id) == ids->end())
                ids->push_back(id);
    return ids;
}

bool Holds(const SharedArray<std::string>& ids, const SharedArray<std::string>& wanted)
{
    if (!wanted)
        return true;
    return std::ranges::all_of(*wanted, [&](const std::string& id) { return ids && std::ranges::find(*ids, id) != ids->end(); });
}

// A level entry of the device as it is when the catch-up begins.
struct DeviceLevel {
    DeviceLevel(std::string id, const LevelProgressData& entry)
        : levelId(std::move(id))
        , attempts(entry.Attempts.value_or(0))
        , coins(entry.MaxCollectedCoinsAmount.value_or(0))
        , coinBoxes(entry.CollectedCoinsBoxesIds ? MakeArray(*entry.CollectedCoinsBoxesIds) : nullptr)
        , livesBoxes(entry.CollectedLivesBoxesIds ? MakeArray(*entry.CollectedLivesBoxesIds) : nullptr)
    {
    }
    std::string levelId;
    std::int32_t attempts;
    std::int32_t coins;
    SharedArray<std::string> coinBoxes;
    SharedArray<std::string> livesBoxes;
};

// The request that leaves the back end with the better of both sides, or nothing when the back
// end is not behind the device.
std::optional<Data::LevelRequest> LevelToSend(const DeviceLevel& device, const Data::LevelResponse* backEnd)
{
    if (backEnd && device.attempts <= backEnd->Attempts && device.coins <= backEnd->CollectedCoins
        && Holds(backEnd->CollectedCoinBoxesIds, device.coinBoxes) && Holds(backEnd->CollectedLiveBoxesIds, device.livesBoxes))
        return std::nullopt;
    Data::LevelRequest request;
    request.Attempts = backEnd ? std::max(device.attempts, backEnd->Attempts) : device.attempts;
    request.CollectedCoins = backEnd ? std::max(device.coins, backEnd->CollectedCoins) : device.coins;
    request.CollectedCoinBoxesIds = backEnd ? UnionOf(backEnd->CollectedCoinBoxesIds, device.coinBoxes) : device.coinBoxes;
    request.CollectedLiveBoxesIds = backEnd ? UnionOf(backEnd->CollectedLiveBoxesIds, device.livesBoxes) : device.livesBoxes;
    return request;
}

// What the device holds, taken before the first request: the game may change the record while
// the catch-up waits on the back end.
struct DeviceProgress {
    explicit DeviceProgress(const PlayerProgressData& record) : profile(RemoteSaveLoadService::ProfileRequestOf(record))
    {
        if (record.LevelsProgressData)
            for (const auto& entry : *record.LevelsProgressData)
                // A level the game's content does not hold is no level the back end knows.
                if (entry && entry->LevelId && LevelsExtensions::GetStageByLevelId(entry->LevelId))
                    levels.emplace_back(*entry->LevelId, *entry);
        if (record.CompletedStagesIds)
            completedStages = *record.CompletedStagesIds;
        if (record.CollectedPromoCodes)
            for (const auto& code : *record.CollectedPromoCodes)
                if (code && code->Id)
                    promoCodes.push_back(*code->Id);
    }
    Data::UserProfileRequest profile;
    std::vector<DeviceLevel> levels;
    std::vector<std::string> completedStages;
    std::vector<std::string> promoCodes;
};

} // namespace

BackEndCatchUp::BackEndCatchUp(std::shared_ptr<Remote::IRemoteDataProvider> remoteDataProvider)
    : _remoteDataProvider(std::move(remoteDataProvider))
{
}

platform::Task<BackEndCatchUp::Outcome> BackEndCatchUp::Send(std::shared_ptr<const PlayerProgressData> record, Lives lives) const
{
    // Nothing of this object is touched after the first wait.
    const std::shared_ptr<Remote::IRemoteDataProvider> backEnd = _remoteDataProvider;
    const DeviceProgress device(*record);
    Outcome outcome;

    // What the back end has; without all of it nothing can be compared, so nothing is sent.
    // Each wait on a named task: GCC 12 destroys some temporaries of a co_await twice.
    auto readingProfile = backEnd->GetUserProfile();
    const auto profile = co_await readingProfile;
    if (!profile)
        co_return outcome;
    auto readingLevels = backEnd->GetLevelsList();
    const auto levels = co_await readingLevels;
    if (!levels)
        co_return outcome;
    auto readingStages = backEnd->GetStages();
    const auto stages = co_await readingStages;
    if (!stages)
        co_return outcome;
    auto readingCodes = backEnd->GetCollectedPromoCodes();
    const auto codes = co_await readingCodes;
    if (!codes)
        co_return outcome;
    outcome.backEndRead = true;

    std::map<std::string, const Data::LevelResponse*> backEndLevels;
    if (levels->Levels)
        for (const auto& level : *levels->Levels)
            if (level && level->InGameId)
                backEndLevels.emplace(*level->InGameId, level.get());
    std::set<std::string> backEndStages;
    std::map<std::string, std::string> stageOfPromoCode;
    if (stages->Stages)
        for (const auto& stage : *stages->Stages) {
            if (!stage || !stage->InGameId)
                continue;
            backEndStages.insert(*stage->InGameId);
            if (stage->IsPassed)
                outcome.passedStages.insert(*stage->InGameId);
            if (stage->PromoCode && stage->PromoCode->Id)
                stageOfPromoCode.emplace(*stage->PromoCode->Id, *stage->InGameId);
        }
    if (codes->PromoCodes)
        for (const auto& code : *codes->PromoCodes)
            if (code && code->Id)
                outcome.collectedPromoCodes.insert(*code->Id);

    bool complete = true;
    // The profile opens what either side has opened: another device may have gone further.
    Data::UserProfileRequest profileRequest = device.profile;
    profileRequest.LastOpenedLevelId = LevelsExtensions::GetLatestLevel({profileRequest.LastOpenedLevelId, profile->LastOpenedLevelId});
    if (lives == Lives::BackEnd) {
        profileRequest.Lives = profile->Lives;
        profileRequest.LifeLostAt = profile->LifeLostAt;
    }
    auto sendingProfile = backEnd->TryUpdateUserProfile(std::move(profileRequest));
    if (!co_await sendingProfile) {
        platform::Log::Error("Failed to update user profile");
        complete = false;
    }

    for (const DeviceLevel& level : device.levels) {
        const auto known = backEndLevels.find(level.levelId);
        std::optional<Data::LevelRequest> request = LevelToSend(level, known == backEndLevels.end() ? nullptr : known->second);
        if (!request)
            continue;
        auto sendingLevel = backEnd->TryUpdateLevelsList(level.levelId, std::move(*request));
        if (!co_await sendingLevel) {
            platform::Log::Error("Failed to update level with id " + level.levelId);
            complete = false;
        }
    }

    for (const std::string& stageId : device.completedStages) {
        if (outcome.passedStages.contains(stageId))
            continue;
        if (backEndStages.contains(stageId)) {
            auto reporting = backEnd->TryUpdateCompleteStage(stageId);
            if (!co_await reporting) {
                complete = false;
                continue;
            }
        }
        // Passed now, or a stage the back end does not know and can never take.
        outcome.passedStages.insert(stageId);
    }

    for (const std::string& codeId : device.promoCodes) {
        if (outcome.collectedPromoCodes.contains(codeId))
            continue;
        const auto stage = stageOfPromoCode.find(codeId);
        if (stage != stageOfPromoCode.end()) {
            auto reporting = backEnd->TryUpdateCollectPromoCode(stage->second);
            if (!co_await reporting) {
                complete = false;
                continue;
            }
        }
        outcome.collectedPromoCodes.insert(codeId);
    }

    outcome.complete = complete;
    co_return outcome;
}

} // namespace Source::Scripts::Progress
