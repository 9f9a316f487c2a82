#include "progress/RemoteSaveLoadService.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Levels/LevelsExtensions.h"
#include "core/Services.h"
#include "core/Services/IRuntimeCacheService.h"
#include "platform/Log.h"

namespace Source::Scripts::Progress {
namespace {

// How many pictures of one list of promo codes are fetched side by side.
constexpr std::size_t PicturesInFlight = 6;

using Main::Levels::LevelsExtensions;
namespace Data = Remote::Data;

// An answer of the back end that cannot become progress: the load ends with this error.
class RemoteProgressError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

SharedArray<std::string> CopyOf(const SharedArray<std::string>& ids)
{
    return ids ? MakeArray<std::string>(*ids) : nullptr;
}

// A profile that has never opened a level opens the second level of the first stage: the
// first one is open without any progress.
OptionalString LastOpenedLevelToSend(const OptionalString& lastOpenedLevelId)
{
    if (lastOpenedLevelId)
        return lastOpenedLevelId;
    if (LevelsExtensions::Stages().empty())
        return std::nullopt;
    const auto& levels = LevelsExtensions::GetFirstStage()->LevelData;
    if (!levels)
        return std::nullopt;
    if (levels->size() < 2)
        throw std::logic_error("The first stage holds fewer than two levels: no level to open after its first");
    return (*levels)[1]->Id;
}

} // namespace

Data::UserProfileRequest RemoteSaveLoadService::ProfileRequestOf(const PlayerProgressData& record)
{
    Data::UserProfileRequest request;
    request.Lives = record.Lives.value_or(0);
    request.LifeLostAt = record.LastLifeSpentAt;
    request.LastOpenedLevelId = LastOpenedLevelToSend(record.LastOpenedLevelId);
    return request;
}

// What the level step of a save sends, taken from the record when the save begins.
struct RemoteSaveLoadService::LevelUpdate {
    explicit LevelUpdate(bool hasLevels) : nothingToSend(!hasLevels) {}

    bool nothingToSend;
    bool entryFound = false;
    OptionalString currentLevelId;
    std::string levelId;
    Data::LevelRequest request;
};

RemoteSaveLoadService::RemoteSaveLoadService(std::shared_ptr<Remote::IRemoteDataProvider> remoteDataProvider,
    std::shared_ptr<const platform::IClock> clock)
    : _remoteDataProvider(std::move(remoteDataProvider)), _clock(std::move(clock))
{
}

platform::Task<void> RemoteSaveLoadService::SaveProgress(std::shared_ptr<PlayerProgressData> playerProgressData)
{
    auto self = shared_from_this();
    _saveStatus = SaveStatus::InProgress;
    if (!playerProgressData)
        throw std::invalid_argument("No progress record to save");
    // Both requests are made before the first one is sent: the record may be changed by the
    // game while the profile is on its way.
    Data::UserProfileRequest profile = ProfileRequestOf(*playerProgressData);
    LevelUpdate level = PrepareLevelUpdate(playerProgressData->LevelsProgressData);

    // The level is sent even when the profile was refused; nothing is undone.
    auto savingProfile = SavePlayerProgress(std::move(profile));
    const bool profileSaved = co_await savingProfile;
    auto savingLevel = SaveLevelsProgress(std::move(level));
    const bool levelSaved = co_await savingLevel;
    _saveStatus = profileSaved && levelSaved ? SaveStatus::Successful : SaveStatus::Failed;
}

RemoteSaveLoadService::LevelUpdate RemoteSaveLoadService::PrepareLevelUpdate(const LevelsArray& levelsProgressData)
{
    LevelUpdate update(levelsProgressData && !levelsProgressData->empty());
    if (update.nothingToSend)
        return update;
    // Only the level just played is sent; the others reached the back end when they were played.
    update.currentLevelId = Infrastructure::Services::Container().Single<Services::IRuntimeCacheService>()->CurrentLevelId();
    for (const auto& entry : *levelsProgressData) {
        if (!entry || entry->LevelId != update.currentLevelId)
            continue;
        update.entryFound = true;
        update.levelId = entry->LevelId.value_or("");
        update.request.Attempts = entry->Attempts.value_or(0);
        update.request.CollectedCoins = entry->MaxCollectedCoinsAmount.value_or(0);
        update.request.CollectedCoinBoxesIds = CopyOf(entry->CollectedCoinsBoxesIds);
        update.request.CollectedLiveBoxesIds = CopyOf(entry->CollectedLivesBoxesIds);
        break;
    }
    return update;
}

platform::Task<bool> RemoteSaveLoadService::SavePlayerProgress(Data::UserProfileRequest request)
{
    auto self = shared_from_this();
    auto sending = _remoteDataProvider->TryUpdateUserProfile(std::move(request));
    const bool saved = co_await sending;
    if (!saved)
        platform::Log::Error("Failed to update user profile");
    co_return saved;
}

platform::Task<bool> RemoteSaveLoadService::SaveLevelsProgress(LevelUpdate update)
{
    auto self = shared_from_this();
    if (update.nothingToSend)
        co_return true;
    if (!update.entryFound)
        throw std::logic_error("The progress has no entry for the current level '" + update.currentLevelId.value_or("") + "'");
    auto sending = _remoteDataProvider->TryUpdateLevelsList(update.levelId, std::move(update.request));
    const bool saved = co_await sending;
    if (!saved)
        platform::Log::Error("Failed to update level with id " + update.levelId);
    co_return saved;
}

platform::Task<std::shared_ptr<PlayerProgressData>> RemoteSaveLoadService::LoadProgress()
{
    auto self = shared_from_this();
    _loadStatus = LoadStatus::InProgress;
    const auto loaded = co_await LoadPlayerProgress();
    _loadStatus = loaded.second ? LoadStatus::Successful : LoadStatus::Failed;
    co_return loaded.first;
}

platform::Task<std::pair<std::shared_ptr<PlayerProgressData>, bool>> RemoteSaveLoadService::LoadPlayerProgress()
{
    auto self = shared_from_this();
    // The four reads go one at a time, in this order. The pictures are fetched beside them: the
    // stage codes' from the moment the stage list is in, while the levels and the collected codes
    // are read, and the collected codes' from the moment their list is in.
    const auto profile = co_await _remoteDataProvider->GetUserProfile();
    const auto stages = co_await _remoteDataProvider->GetStages();
    const bool hasStages = stages && stages->Stages && !stages->Stages->empty();
    auto parsingStages = hasStages ? ParseStageSettings(stages->Stages) : platform::Task<StagesArray>::FromResult(nullptr);
    // A stage list that cannot become settings is found out before its pictures are asked for:
    // the load ends here rather than after more reads whose answers it would throw away.
    if (parsingStages.IsFaulted())
        co_await parsingStages;

    if (!profile) {
        auto record = PlayerProgressData::New(std::string(), std::string(), std::string());
        record->WithLives(3)->WithLastLifeSpentAt(_clock->UtcNow())->WithStagesSettings(co_await parsingStages);
        co_return std::pair(record, false);
    }

    // A player who has never opened a level starts afresh, whatever else the back end holds.
    const bool firstLaunch = !profile->LastOpenedLevelId || profile->LastOpenedLevelId->empty();
    // Read even on a first launch, so that the requests are the same for every player.
    auto loadingLevels = LoadLevelsProgress(profile);
    const LevelsArray levels = co_await loadingLevels;
    auto record = PlayerProgressData::New(profile->Id, profile->Phone, profile->UserName);
    record->WithLives(firstLaunch ? 3 : profile->Lives)->WithBalance(firstLaunch ? 0 : profile->Coins);
    // A time without a zone is the device's local time.
    record->WithLastLifeSpentAt(!firstLaunch && profile->LifeLostAt ? profile->LifeLostAt->ToUniversalTime() : _clock->UtcNow());
    record->WithLastOpenedLevelId(firstLaunch ? std::string() : profile->LastOpenedLevelId);
    record->WithLevelsProgress(firstLaunch ? MakeArray<std::shared_ptr<LevelProgressData>>() : levels);

    const auto collected = co_await _remoteDataProvider->GetCollectedPromoCodes();
    std::vector<std::shared_ptr<Data::PromoCodeResponse>> collectedCodes;
    if (collected && collected->PromoCodes)
        collectedCodes = *collected->PromoCodes;
    for (const auto& code : collectedCodes)
        if (!code)
            throw RemoteProgressError("The collected promo code list holds a null element");
    auto convertingCollected = ToPromoCodesData(std::move(collectedCodes));
    // With no stage list the settings stay as New made them (empty).
    if (hasStages)
        record->WithStagesSettings(co_await parsingStages);
    auto collectedData = co_await convertingCollected;
    if (!collectedData.empty())
        record->WithCollectedPromoCodes(MakeArray(std::move(collectedData)));
    co_return std::pair(record, true);
}

platform::Task<RemoteSaveLoadService::StagesArray> RemoteSaveLoadService::ParseStageSettings(
    SharedArray<std::shared_ptr<Data::StageResponse>> stagesResponseList)
{
    auto self = shared_from_this();
    auto settings = MakeArray<std::shared_ptr<StageSettings>>();
    std::vector<std::shared_ptr<Data::PromoCodeResponse>> promoCodes;
    std::vector<std::shared_ptr<StageSettings>> stagesWithCodes;
    for (const auto& stage : *stagesResponseList) {
        if (!stage)
            throw RemoteProgressError("The stage list holds a null element");
        auto entry = std::make_shared<StageSettings>();
        entry->StageId = stage->InGameId;
        entry->PassPercent = stage->PassPercent;
        entry->RewardAmount = stage->RewardAmount;
        entry->IsPassed = stage->IsPassed;
        if (stage->PromoCode) {
            promoCodes.push_back(stage->PromoCode);
            stagesWithCodes.push_back(entry);
        }
        settings->push_back(entry);
    }
    auto converting = ToPromoCodesData(std::move(promoCodes));
    const auto codes = co_await converting;
    for (std::size_t i = 0; i < stagesWithCodes.size(); ++i)
        stagesWithCodes[i]->PromoCode = codes[i];
    co_return settings;
}

platform::Task<RemoteSaveLoadService::LevelsArray> RemoteSaveLoadService::LoadLevelsProgress(
    std::shared_ptr<Data::UserProfileResponse> userProfileResponse)
{
    auto self = shared_from_this();
    auto levels = MakeArray<std::shared_ptr<LevelProgressData>>();
    const auto list = co_await _remoteDataProvider->GetLevelsList();
    if (!list || !list->Levels || list->Levels->empty())
        co_return levels;
    const std::string lastOpenedLevelId = userProfileResponse->LastOpenedLevelId.value_or("");
    for (const auto& level : *list->Levels) {
        if (!level)
            throw RemoteProgressError("The level list holds a null element");
        const auto stage = LevelsExtensions::GetStageByLevelId(level->InGameId);
        if (!stage) {
            platform::Log::Error("Stage not found for level with id: " + level->InGameId.value_or(""));
            continue;
        }
        // Passed means strictly before the last opened level; with none known, nothing is passed.
        const bool passed = LevelsExtensions::GetLatestLevel({level->InGameId, lastOpenedLevelId}) == lastOpenedLevelId
            && level->InGameId != lastOpenedLevelId;
        auto entry = LevelProgressData::New(level->InGameId, stage->Id);
        entry->WithAttemptsUsed(level->Attempts)->WithCoinsCollected(level->CollectedCoins)->WithPassed(passed);
        // No list is no box opened, as in the level's own record: a first play that opened no box
        // is saved with null lists, and the back end hands them back as it got them.
        entry->WithCoinsBoxesCollected(CopyOf(level->CollectedCoinBoxesIds))->WithLivesBoxesCollected(CopyOf(level->CollectedLiveBoxesIds));
        levels->push_back(entry);
    }
    co_return levels;
}

platform::Task<std::vector<std::shared_ptr<Menu::Data::PromoCodeData>>> RemoteSaveLoadService::ToPromoCodesData(
    std::vector<std::shared_ptr<Data::PromoCodeResponse>> responses)
{
    auto self = shared_from_this();
    std::vector<std::shared_ptr<Menu::Data::PromoCodeData>> codes;
    codes.reserve(responses.size());
    // A long list from the back end keeps only a few transfers open at once: each download
    // starts when the one that many places before it has come in.
    std::vector<platform::Task<std::shared_ptr<Menu::Data::PromoCodeData>>> converting;
    converting.reserve(responses.size());
    for (std::size_t i = 0; i < responses.size(); ++i) {
        if (i >= PicturesInFlight)
            co_await converting[i - PicturesInFlight];
        converting.push_back(ToPromoCodeData(responses[i]));
    }
    for (const auto& code : converting)
        codes.push_back(co_await code);
    co_return codes;
}

platform::Task<std::shared_ptr<Menu::Data::PromoCodeData>> RemoteSaveLoadService::ToPromoCodeData(std::shared_ptr<Data::PromoCodeResponse> response)
{
    auto self = shared_from_this();
    auto code = std::make_shared<Menu::Data::PromoCodeData>();
    code->Id = response->Id;
    code->Value = response->Code;
    code->Description = response->Description;
    code->ExpireDate = response->ExpiresAt;
    code->ExternalLink = response->RedirectUrl;
    // A code without an address has no picture to fetch; a failed download leaves none either.
    if (response->ImageUrl && !response->ImageUrl->empty()) {
        auto downloading = _remoteDataProvider->DownloadImage(*response->ImageUrl);
        code->Image = co_await downloading;
    }
    co_return code;
}

} // namespace Source::Scripts::Progress
