#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/devices/IClock.h"
#include "platform/Preferences.h"
#include "progress/BackEndCatchUp.h"
#include "progress/ISaveLoadService.h"
#include "progress/LocalSaveLoadService.h"
#include "progress/RemoteSaveLoadService.h"
#include "remote/IRemoteDataProvider.h"

namespace Source::Scripts::Progress {

// The progress store the game uses: the back end first, the local file for offline play. Two
// flags per user in the preferences remember that the local file holds changes the back end
// has not received ("NeedSync" + user id) and that this device has saved to the back end for the
// user ("FirstLogin" + user id). A save or load that reaches neither store is reported through
// the error handler. Neither operation raises: the back end's errors are logged.
//
// A save writes the device's file first, with the flag set, and only then waits on the back end:
// a game that ends meanwhile keeps the play on the device, and the next start brings it to the
// back end. Saves reach the back end one at a time, in the order they were made. Whenever the
// back end may lack something the device holds (play it did not take, a stage reward or promo
// code it may not have heard of), the save brings it up to date as a whole (BackEndCatchUp)
// before the flag is cleared; so does a start that finds the flag set and the back end reachable.
//
// The placeholder record of a start that reached neither store (user "0000") is never sent as it
// is: it would replace the player's progress on the back end. A later online start gives it the
// back end's identity and brings what was played on it to the back end. Make it with
// std::make_shared (its operations keep it alive until they end).
class HybridSaveLoadService final : public ISaveLoadService, public std::enable_shared_from_this<HybridSaveLoadService> {
public:
    // The local file is saveKey immediately followed by userId, in the data folder. The
    // preferences are the device's store, owned by the start-up for the whole run: they must
    // outlive this store and every operation of it. The clock gives "now" for a merge.
    // Nothing is read or written yet.
    HybridSaveLoadService(std::shared_ptr<Remote::IRemoteDataProvider> remoteDataProvider, const std::string& saveKey, std::string userId,
        const std::filesystem::path& dataFolder, platform::Preferences& preferences, std::shared_ptr<const platform::IClock> clock);

    SaveStatus GetSaveStatus() const override { return _saveStatus; }
    LoadStatus GetLoadStatus() const override { return _loadStatus; }
    // Successful when the back end or, failing that, the local file took the record; the local
    // file is written in every case, before the back end is waited on. The status is that of the
    // latest save to end (saves end in the order they were made).
    platform::Task<void> SaveProgress(std::shared_ptr<PlayerProgressData> playerProgressData) override;
    // While any save is queued or on its way.
    bool IsSaving() const override { return _savesOnTheirWay > 0; }
    // The back end's record (also written to the local file; its balance is the device's when
    // the device's own record holds more), or the local file's when the back end cannot be
    // reached, or a merge of both when the local file holds unsynced changes (which are then
    // sent to the back end); the local store's placeholder with Failed when neither can be read.
    platform::Task<std::shared_ptr<PlayerProgressData>> LoadProgress() override;

    // The user id the placeholder record of the local store carries.
    static constexpr std::string_view PlaceholderUserId = "0000";

private:
    platform::Task<std::shared_ptr<PlayerProgressData>> LoadAndSyncProgress();
    // The back end's record taken whole, when the device has nothing to merge.
    platform::Task<std::shared_ptr<PlayerProgressData>> LoadFromBackEndInstead(std::shared_ptr<PlayerProgressData> localRecord);
    // What a save sends the back end; true when it took the record. Whole: by a catch-up rather
    // than the profile and the current level alone.
    platform::Task<bool> SendToBackEnd(std::shared_ptr<PlayerProgressData> record, bool whole);
    // Sends what the back end lacks, and remembers what it has.
    platform::Task<BackEndCatchUp::Outcome> CatchUpBackEnd(std::shared_ptr<PlayerProgressData> record, BackEndCatchUp::Lives lives = BackEndCatchUp::Lives::Device);
    // The stages and promo codes the back end is known to have, from a record it gave.
    void RememberBackEndHas(const PlayerProgressData& backEndRecord);
    // A completed stage or collected promo code the back end may not have heard of.
    bool HoldsUnreported(const PlayerProgressData& record) const;
    // The device's balance when its own record for the same player holds more than the back end
    // counted: coins are never spent, so a balance that falls is lost credit.
    void KeepTheDevicesBalance(PlayerProgressData& backEndRecord, const PlayerProgressData& deviceRecord) const;
    bool IsPlaceholder(const PlayerProgressData& record) const;
    void TakeBackEndIdentity(PlayerProgressData& local, const PlayerProgressData& remote) const;

    bool GetNeedSyncFlag(const std::string& userId);
    // False when the flag could not be written to the device.
    bool SetNeedSyncFlag(const std::string& userId, bool flag);
    bool GetFirstSaveFlag(const std::string& userId);
    void SetFirstSaveFlag(const std::string& userId);
    // The four lines of a coded report, with the flags as they are now for the user.
    std::string ComposeReport(std::string_view code, std::string_view message, const std::string& userId);

    std::string _userId;
    std::shared_ptr<LocalSaveLoadService> _localSaveLoadService;
    std::shared_ptr<RemoteSaveLoadService> _remoteSaveLoadService;
    BackEndCatchUp _catchUp;
    platform::Preferences& _preferences;
    std::shared_ptr<const platform::IClock> _clock;
    SaveStatus _saveStatus = SaveStatus::NotSaved;
    LoadStatus _loadStatus = LoadStatus::NotLoaded;

    // The back end may lack play the device holds; until a load says otherwise it may.
    // Unknown before the first load or save: the flag then says.
    std::optional<bool> _backEndBehind;
    std::set<std::string> _stagesTheBackEndPassed;
    std::set<std::string> _promoCodesTheBackEndHas;
    // Saves made, and saves not ended yet.
    std::uint64_t _savesMade = 0;
    int _savesOnTheirWay = 0;
    // Completes when the latest save is done with the back end: the next one waits for it.
    platform::Task<void> _backEndTurn = platform::Task<void>::FromResult();
};

} // namespace Source::Scripts::Progress
