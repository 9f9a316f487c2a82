#include "progress/HybridSaveLoadService.h"

#include <exception>
#include <vector>

#include "core/ErrorHandling/ErrorHandler.h"
#include "core/Levels/LevelsExtensions.h"
#include "platform/Environment.h"
#include "platform/Log.h"
#include "progress/DateTimeUtils.h"
#include "progress/LocalSaveLoadService.h"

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
    , _remoteSaveLoadService(std::make_shared<RemoteSaveLoadService>(remoteDataProvider, clock))
    , _catchUp(std::move(remoteDataProvider))
    , _preferences(preferences)
    , _clock(std::move(clock))
{
}

platform::Task<void> HybridSaveLoadService::SaveProgress(std::shared_ptr<PlayerProgressData> playerProgressData)
{
    auto self = shared_from_this();
    const std::uint64_t save = ++_savesMade;
    ++_savesOnTheirWay;
    _saveStatus = SaveStatus::InProgress;
    // Ends this save's turn on the back end however the save ends (an error, a frame freed).
    platform::TaskCompletionSource<> turnEnded;
    struct EndsTurn {
        explicit EndsTurn(platform::TaskCompletionSource<> source) : turn(std::move(source)) {}
        ~EndsTurn() { turn.TrySetResult(); }
        platform::TaskCompletionSource<> turn;
    } endsTurn(turnEnded);
    platform::Task<void> previousTurn = std::exchange(_backEndTurn, turnEnded.GetTask());

    // The device first. Only the flag sends the file's progress to the back end at the next
    // online start, which otherwise loads the back end's older record over it, so the flag is
    // stored before the file: a device switched off between the two leaves a file the back end
    // gets at the next start. A flag the device refuses leaves the play as much at risk as a file
    // it refuses.
    const bool flagWasSet = GetNeedSyncFlag(_userId);
    if (!_backEndBehind)
        _backEndBehind = flagWasSet;
    const bool flagStored = SetNeedSyncFlag(_userId, true);
    auto writing = _localSaveLoadService->Write(playerProgressData);
    const bool fileSaved = co_await writing == SaveStatus::Successful;
    // The file is as it was, and so is what the flag says of it; unless a later save has been
    // made meanwhile, which set the flag for the file it writes.
    if (!fileSaved && save == _savesMade)
        SetNeedSyncFlag(_userId, flagWasSet);

    // Then the back end, after the saves made before this one. A save that had to wait may find
    // the game further on (another level current, this record's entries replaced): it brings the
    // back end up to the record as a whole, which never takes back what a later save sent.
    const bool waited = !previousTurn.IsCompleted();
    co_await previousTurn;
    auto sending = SendToBackEnd(playerProgressData, waited);
    const bool savedRemotely = co_await sending;
    endsTurn.turn.TrySetResult();

    SaveStatus outcome = SaveStatus::Successful;
    if (savedRemotely) {
        // A later save has written a newer file that the back end has not had yet: its own
        // ending decides the flag.
        if (save == _savesMade && !_backEndBehind.value_or(true))
            SetNeedSyncFlag(_userId, false);
        if (!GetFirstSaveFlag(_userId))
            SetFirstSaveFlag(_userId);
    } else if (!fileSaved || !flagStored) {
        outcome = SaveStatus::Failed;
        ErrorHandling::ErrorHandler::DisplayError(ComposeReport(SaveFailedCode, SaveFailedMessage, _userId));
    }
    --_savesOnTheirWay;
    _saveStatus = outcome;
}

platform::Task<bool> HybridSaveLoadService::SendToBackEnd(std::shared_ptr<PlayerProgressData> record, bool whole)
{
    auto self = shared_from_this();
    // Values derived from the placeholder (its balance, its lives, the levels of an offline run)
    // would replace the player's real progress on the back end: they stay on the device until
    // an online start gives the record its owner.
    if (record && IsPlaceholder(*record))
        co_return false;
    std::exception_ptr remoteError;
    if (record && (whole || _backEndBehind.value_or(true) || HoldsUnreported(*record))) {
        std::optional<BackEndCatchUp::Outcome> outcome;
        try {
            auto catchingUp = CatchUpBackEnd(record);
            outcome = co_await catchingUp;
        } catch (...) {
            remoteError = std::current_exception();
        }
        if (remoteError)
            LogError(remoteError);
        if (outcome && outcome->backEndRead)
            co_return outcome->complete;
        // The back end cannot be read, so nothing can be compared: the play of this save still
        // goes to it the ordinary way, and the catch-up waits for a later save or start.
        remoteError = nullptr;
    }
    bool saved = false;
    try {
        auto sending = _remoteSaveLoadService->SaveProgress(record);
        co_await sending;
        saved = _remoteSaveLoadService->GetSaveStatus() == SaveStatus::Successful;
    } catch (...) {
        remoteError = std::current_exception();
    }
    if (remoteError)
        LogError(remoteError);
    // What the back end did not take, the next save that reaches it brings.
    if (!saved)
        _backEndBehind = true;
    co_return saved;
}

platform::Task<BackEndCatchUp::Outcome> HybridSaveLoadService::CatchUpBackEnd(std::shared_ptr<PlayerProgressData> record, BackEndCatchUp::Lives lives)
{
    auto self = shared_from_this();
    auto sending = _catchUp.Send(record, lives);
    const BackEndCatchUp::Outcome outcome = co_await sending;
    _stagesTheBackEndPassed.insert(outcome.passedStages.begin(), outcome.passedStages.end());
    _promoCodesTheBackEndHas.insert(outcome.collectedPromoCodes.begin(), outcome.collectedPromoCodes.end());
    // Anything short of all of it is for a later catch-up.
    _backEndBehind = !outcome.complete;
    co_return outcome;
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
        auto reading = _localSaveLoadService->LoadProgress();
        const auto deviceRecord = co_await reading;
        if (_localSaveLoadService->GetLoadStatus() == LoadStatus::Successful)
            KeepTheDevicesBalance(*remoteRecord, *deviceRecord);
        RememberBackEndHas(*remoteRecord);
        _backEndBehind = false;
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

    // The device's file cannot be read, or the back end has had this user's progress from this
    // device and yet the file has no level: there is nothing on the device to merge.
    if (_localSaveLoadService->GetLoadStatus() != LoadStatus::Successful
        || (GetFirstSaveFlag(_userId) && (!localRecord->LevelsProgressData || localRecord->LevelsProgressData->empty()))) {
        ErrorHandling::ErrorHandler::DisplayError(ComposeReport(SyncFailedCode, SyncFailedMessage, _userId));
        auto taking = LoadFromBackEndInstead(localRecord);
        co_return co_await taking;
    }

    std::shared_ptr<PlayerProgressData> remoteRecord;
    std::exception_ptr remoteError;
    try {
        auto loading = _remoteSaveLoadService->LoadProgress();
        remoteRecord = co_await loading;
        _loadStatus = _remoteSaveLoadService->GetLoadStatus();

        if (IsPlaceholder(*localRecord) && _loadStatus == LoadStatus::Successful && HasPlayedLevel(*remoteRecord)) {
            // The file holds an offline run that started from the placeholder, and the back end
            // has the player's own progress: the run's play joins it there, and the back end's
            // record, now holding both, is the player's. Its lives are the back end's from here
            // on, also when the join stops half-way: the placeholder's would hand back lives the
            // player spent.
            TakeBackEndIdentity(*localRecord, *remoteRecord);
            localRecord->Lives = remoteRecord->Lives;
            localRecord->LastLifeSpentAt = remoteRecord->LastLifeSpentAt;
            auto catchingUp = CatchUpBackEnd(localRecord, BackEndCatchUp::Lives::BackEnd);
            if ((co_await catchingUp).complete) {
                auto reloading = _remoteSaveLoadService->LoadProgress();
                auto joined = co_await reloading;
                if (_remoteSaveLoadService->GetLoadStatus() == LoadStatus::Successful) {
                    KeepTheDevicesBalance(*joined, *localRecord);
                    RememberBackEndHas(*joined);
                    auto writing = _localSaveLoadService->SaveProgress(joined);
                    co_await writing;
                    SetNeedSyncFlag(_userId, false);
                    co_return joined;
                }
            }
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
    const bool backEndReached = remoteRecord && _remoteSaveLoadService->GetLoadStatus() == LoadStatus::Successful;
    if (IsPlaceholder(*localRecord)) {
        if (backEndReached)
            TakeBackEndIdentity(*localRecord, *remoteRecord);
        else
            localRecord->UserId = _userId;
    }

    // What the device played that the back end has not heard of goes there now; the flag stays
    // set until it has all of it.
    if (backEndReached) {
        RememberBackEndHas(*remoteRecord);
        bool caughtUp = false;
        try {
            auto catchingUp = CatchUpBackEnd(localRecord);
            caughtUp = (co_await catchingUp).complete;
        } catch (...) {
            remoteError = std::current_exception();
        }
        if (remoteError)
            LogError(remoteError);
        SetNeedSyncFlag(_userId, !caughtUp);
    }
    co_return localRecord;
}

platform::Task<std::shared_ptr<PlayerProgressData>> HybridSaveLoadService::LoadFromBackEndInstead(std::shared_ptr<PlayerProgressData> localRecord)
{
    auto self = shared_from_this();
    const bool deviceRecordRead = _localSaveLoadService->GetLoadStatus() == LoadStatus::Successful;
    std::shared_ptr<PlayerProgressData> remoteRecord;
    std::exception_ptr remoteError;
    try {
        auto loading = _remoteSaveLoadService->LoadProgress();
        remoteRecord = co_await loading;
    } catch (...) {
        remoteError = std::current_exception();
    }
    if (remoteError)
        LogError(remoteError);

    if (remoteRecord && _remoteSaveLoadService->GetLoadStatus() == LoadStatus::Successful) {
        _loadStatus = LoadStatus::Successful;
        if (deviceRecordRead)
            KeepTheDevicesBalance(*remoteRecord, *localRecord);
        RememberBackEndHas(*remoteRecord);
        _backEndBehind = false;
        auto writing = _localSaveLoadService->SaveProgress(remoteRecord);
        co_await writing;
        SetNeedSyncFlag(_userId, false);
        co_return remoteRecord;
    }
    // Neither side to take it from but the file as it is: the offline game goes on from it.
    if (deviceRecordRead) {
        _loadStatus = LoadStatus::Successful;
        co_return localRecord;
    }
    _loadStatus = LoadStatus::Failed;
    ErrorHandling::ErrorHandler::DisplayError(ComposeReport(LoadFailedCode, LoadFailedMessage, localRecord->UserId.value_or("")));
    co_return localRecord;
}

void HybridSaveLoadService::RememberBackEndHas(const PlayerProgressData& backEndRecord)
{
    if (backEndRecord.StagesSettings)
        for (const auto& settings : *backEndRecord.StagesSettings)
            if (settings && settings->IsPassed && settings->StageId)
                _stagesTheBackEndPassed.insert(*settings->StageId);
    if (backEndRecord.CollectedPromoCodes)
        for (const auto& code : *backEndRecord.CollectedPromoCodes)
            if (code && code->Id)
                _promoCodesTheBackEndHas.insert(*code->Id);
}

bool HybridSaveLoadService::HoldsUnreported(const PlayerProgressData& record) const
{
    if (record.CompletedStagesIds)
        for (const auto& stageId : *record.CompletedStagesIds)
            if (!_stagesTheBackEndPassed.contains(stageId))
                return true;
    if (record.CollectedPromoCodes)
        for (const auto& code : *record.CollectedPromoCodes)
            if (code && code->Id && !_promoCodesTheBackEndHas.contains(*code->Id))
                return true;
    return false;
}

void HybridSaveLoadService::KeepTheDevicesBalance(PlayerProgressData& backEndRecord, const PlayerProgressData& deviceRecord) const
{
    const bool samePlayer = deviceRecord.UserId && (deviceRecord.UserId == backEndRecord.UserId || deviceRecord.UserId == _userId);
    if (samePlayer && deviceRecord.Balance.value_or(0) > backEndRecord.Balance.value_or(0))
        backEndRecord.Balance = deviceRecord.Balance;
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
