#include "progress/HybridSaveLoadService.h"

#include <exception>
#include <vector>

#include "core/ErrorHandling/ErrorHandler.h"
#include "core/Levels/LevelsExtensions.h"
#include "platform/Environment.h"
#include "platform/Log.h"
#include "progress/DateTimeUtils.h"

namespace Source::Scripts::Progress {
namespace {

using Main::Levels::LevelsExtensions;

constexpr std::string_view NeedSyncKey = "NeedSync";
constexpr std::string_view FirstLoginKey = "FirstLogin";

constexpr std::string_view SaveFailedCode = "Код ошибки: 100-LSF";
constexpr std::string_view SaveFailedMessage = "Сообщение: Текущий прогресс может быть утерян";
constexpr std::string_view SyncFailedCode = "Код ошибки: 120-LDN";
constexpr std::string_view SyncFailedMessage = "Сообщение: Не удалось выполнить синхронизацию данных!";
constexpr std::string_view LoadFailedCode = "Код ошибки: 130-LDN";
constexpr std::string_view LoadFailedMessage = "Сообщение: Не удалось выполнить загрузку данных!";

void LogError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        platform::Log::Error(caught.what());
    } catch (...) {
        platform::Log::Error("The back end's progress store failed with an error that has no message");
    }
}

bool HasPlayedLevel(const PlayerProgressData& record)
{
    if (!record.LevelsProgressData)
        return false;
    for (const auto& level : *record.LevelsProgressData)
        if (level && level->Attempts.value_or(0) > 0)
            return true;
    return false;
}

} // namespace

HybridSaveLoadService::HybridSaveLoadService(std::shared_ptr<Remote::IRemoteDataProvider> remoteDataProvider, const std::string& saveKey,
    std::string userId, const std::filesystem::path& dataFolder, platform::Preferences& preferences,
    std::shared_ptr<const platform::IClock> clock)
    : _userId(std::move(userId))
    , _localSaveLoadService(std::make_shared<LocalSaveLoadService>(saveKey + _userId, dataFolder))
    , _remoteSaveLoadService(std::make_shared<RemoteSaveLoadService>(std::move(remoteDataProvider), clock))
    , _preferences(preferences)
    , _clock(std::move(clock))
{
}

platform::Task<void> HybridSaveLoadService::SaveProgress(std::shared_ptr<PlayerProgressData> playerProgressData)
{
    auto self = shared_from_this();
    _saveStatus = SaveStatus::InProgress;

    bool savedRemotely = false;
    // Values derived from the placeholder (its balance, its lives, the levels of an offline run)
    // would replace the player's real progress on the back end: they stay on the device until
    // an online start gives the record its owner.
    if (!playerProgressData || !IsPlaceholder(*playerProgressData)) {
        std::exception_ptr remoteError;
        try {
            auto sending = _remoteSaveLoadService->SaveProgress(playerProgressData);
            co_await sending;
            _saveStatus = _remoteSaveLoadService->GetSaveStatus();
            savedRemotely = _saveStatus == SaveStatus::Successful;
        } catch (...) {
            remoteError = std::current_exception();
        }
        if (remoteError)
            LogError(remoteError);
    }

    // Only the flag sends the file's progress to the back end at the next online start, which
    // otherwise loads the back end's older record over it. So when the back end did not take
    // this play, the flag is stored before the file: a device switched off between the two
    // then leaves a file the back end gets at the next start, never a newer file that the
    // back end's record replaces. A flag the device refuses leaves the play as much at risk as
    // a file it refuses.
    const bool flagWasSet = GetNeedSyncFlag(_userId);
    const bool flagStored = savedRemotely || SetNeedSyncFlag(_userId, true);

    // The file is written whatever the back end did: it is what the next offline start reads.
    auto writing = _localSaveLoadService->SaveProgress(playerProgressData);
    co_await writing;

    if (savedRemotely) {
        SetNeedSyncFlag(_userId, false);
        if (!GetFirstSaveFlag(_userId))
            SetFirstSaveFlag(_userId);
        co_return;
    }
    _saveStatus = _localSaveLoadService->GetSaveStatus();
    if (_saveStatus == SaveStatus::Successful && flagStored)
        co_return;
    // The file is as it was, and so is what the flag says of it.
    if (_saveStatus != SaveStatus::Successful)
        SetNeedSyncFlag(_userId, flagWasSet);
    _saveStatus = SaveStatus::Failed;
    ErrorHandling::ErrorHandler::DisplayError(ComposeReport(SaveFailedCode, SaveFailedMessage, _userId));
}

platform::Task<std::shared_ptr<PlayerProgressData>> HybridSaveLoadService::LoadProgress()
{
    auto self = shared_from_this();
    _loadStatus = LoadStatus::InProgress;

    std::shared_ptr<PlayerProgressData> remoteRecord;
    std::exception_ptr remoteError;
    try {
        auto loading = _remoteSaveLoadService->LoadProgress();
        remoteRecord = co_await loading;
        // After a failed load the back end's record has an empty user id, so the key read is
        // then the bare "NeedSync".
        const std::string syncUser = remoteRecord && remoteRecord->UserId ? *remoteRecord->UserId : _userId;
        if (GetNeedSyncFlag(syncUser)) {
            auto syncing = LoadAndSyncProgress();
            co_return co_await syncing;
        }
        _loadStatus = _remoteSaveLoadService->GetLoadStatus();
    } catch (...) {
        remoteError = std::current_exception();
    }
    if (remoteError)
        LogError(remoteError);

    if (_remoteSaveLoadService->GetLoadStatus() == LoadStatus::Successful && remoteRecord) {
        auto writing = _localSaveLoadService->SaveProgress(remoteRecord);
        co_await writing;
        co_return remoteRecord;
    }

    auto reading = _localSaveLoadService->LoadProgress();
    auto localRecord = co_await reading;
    _loadStatus = _localSaveLoadService->GetLoadStatus();
    if (_loadStatus == LoadStatus::Successful) {
        SetNeedSyncFlag(_userId, true);
        co_return localRecord;
    }
    // The flags of the record just read: the placeholder's after a failed read.
    ErrorHandling::ErrorHandler::DisplayError(ComposeReport(LoadFailedCode, LoadFailedMessage, localRecord->UserId.value_or("")));
    co_return localRecord;
}

platform::Task<std::shared_ptr<PlayerProgressData>> HybridSaveLoadService::LoadAndSyncProgress()
{
    auto self = shared_from_this();
    auto reading = _localSaveLoadService->LoadProgress();
    auto localRecord = co_await reading;

    // The back end has had this user's progress from this device, yet the file has no level:
    // merging would open levels over an empty history.
    if (GetFirstSaveFlag(_userId) && (!localRecord->LevelsProgressData || localRecord->LevelsProgressData->empty())) {
        ErrorHandling::ErrorHandler::DisplayError(ComposeReport(SyncFailedCode, SyncFailedMessage, _userId));
        co_return localRecord;
    }

    std::shared_ptr<PlayerProgressData> remoteRecord;
    std::exception_ptr remoteError;
    try {
        auto loading = _remoteSaveLoadService->LoadProgress();
        remoteRecord = co_await loading;
        _loadStatus = _remoteSaveLoadService->GetLoadStatus();

        if (IsPlaceholder(*localRecord) && _loadStatus == LoadStatus::Successful && HasPlayedLevel(*remoteRecord)) {
            // The file holds an offline run that started from the placeholder: the back end's
            // progress is the player's own and wins whole.
            auto writing = _localSaveLoadService->SaveProgress(remoteRecord);
            co_await writing;
            SetNeedSyncFlag(_userId, false);
            co_return remoteRecord;
        }

        const std::string furthestKnown = LevelsExtensions::GetLatestLevel({remoteRecord->LastOpenedLevelId, localRecord->LastOpenedLevelId});
        std::vector<OptionalString> played;
        if (remoteRecord->LevelsProgressData)
            for (const auto& level : *remoteRecord->LevelsProgressData)
                if (level && level->Attempts.value_or(0) > 0)
                    played.push_back(level->LevelId);
        const auto remoteSuccessor = LevelsExtensions::GetNextLevel(LevelsExtensions::GetLatestLevel(played));
        if (!remoteSuccessor) {
            platform::Log::Error("No level to open after the back end's furthest played level: the local progress is kept as it is");
        } else {
            TakeBackEndIdentity(*localRecord, *remoteRecord);
            localRecord->LastOpenedLevelId = LevelsExtensions::GetLatestLevel({furthestKnown, remoteSuccessor->Id});
            if (!localRecord->LastLifeSpentAt)
                localRecord->LastLifeSpentAt = Constants::DateTimeUtils::GetLatestDateTime({remoteRecord->LastLifeSpentAt, localRecord->LastLifeSpentAt})
                                                   .value_or(_clock->UtcNow());
        }
    } catch (...) {
        remoteError = std::current_exception();
    }
    if (remoteError)
        LogError(remoteError);

    // Kept from an offline run that started from the placeholder: it gets its owner, so that the
    // next save reaches the back end.
    if (IsPlaceholder(*localRecord)) {
        if (remoteRecord && _remoteSaveLoadService->GetLoadStatus() == LoadStatus::Successful)
            TakeBackEndIdentity(*localRecord, *remoteRecord);
        else
            localRecord->UserId = _userId;
    }

    // No save has reached the back end in this run yet at start-up, so the flag stays set
    // until one does.
    if (_remoteSaveLoadService->GetLoadStatus() == LoadStatus::Successful)
        SetNeedSyncFlag(_userId, _remoteSaveLoadService->GetSaveStatus() != SaveStatus::Successful);
    co_return localRecord;
}

bool HybridSaveLoadService::IsPlaceholder(const PlayerProgressData& record) const
{
    return record.UserId == PlaceholderUserId && _userId != PlaceholderUserId;
}

void HybridSaveLoadService::TakeBackEndIdentity(PlayerProgressData& local, const PlayerProgressData& remote) const
{
    local.UserId = remote.UserId && !remote.UserId->empty() ? remote.UserId : _userId;
    if (remote.UserName)
        local.UserName = remote.UserName;
    if (remote.UserPhoneDigits)
        local.UserPhoneDigits = remote.UserPhoneDigits;
}

bool HybridSaveLoadService::GetNeedSyncFlag(const std::string& userId) { return _preferences.GetInt(std::string(NeedSyncKey) + userId) != 0; }

bool HybridSaveLoadService::SetNeedSyncFlag(const std::string& userId, bool flag)
{
    _preferences.SetInt(std::string(NeedSyncKey) + userId, flag ? 1 : 0);
    return _preferences.Flush();
}

bool HybridSaveLoadService::GetFirstSaveFlag(const std::string& userId) { return _preferences.GetInt(std::string(FirstLoginKey) + userId) != 0; }

void HybridSaveLoadService::SetFirstSaveFlag(const std::string& userId)
{
    _preferences.SetInt(std::string(FirstLoginKey) + userId, 1);
    _preferences.Flush();
}

std::string HybridSaveLoadService::ComposeReport(std::string_view code, std::string_view message, const std::string& userId)
{
    constexpr std::string_view newLine = platform::Environment::NewLine;
    std::string text(code);
    text += newLine;
    text += "FS: " + std::to_string(GetFirstSaveFlag(userId) ? 1 : 0) + std::string(newLine);
    text += "NS: " + std::to_string(GetNeedSyncFlag(userId) ? 1 : 0) + std::string(newLine);
    text += message;
    return text;
}

} // namespace Source::Scripts::Progress
