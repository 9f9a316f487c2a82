#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/devices/IClock.h"
#include "platform/Preferences.h"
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
// The placeholder record of a start that reached neither store (user "0000") is never sent: it
// would replace the player's progress on the back end. A later online start takes the back end's
// progress when it has any, and otherwise keeps what was played offline under the back end's
// identity. Make it with std::make_shared (its operations keep it alive until they end).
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
    // file is written in every case.
    platform::Task<void> SaveProgress(std::shared_ptr<PlayerProgressData> playerProgressData) override;
    // The back end's record (also written to the local file), or the local file's when the back
    // end cannot be reached, or a merge of both when the local file holds unsynced changes;
    // the local store's placeholder with Failed when neither can be read.
    platform::Task<std::shared_ptr<PlayerProgressData>> LoadProgress() override;

    // The user id the placeholder record of the local store carries.
    static constexpr std::string_view PlaceholderUserId = "0000";

private:
    platform::Task<std::shared_ptr<PlayerProgressData>> LoadAndSyncProgress();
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
    platform::Preferences& _preferences;
    std::shared_ptr<const platform::IClock> _clock;
    SaveStatus _saveStatus = SaveStatus::NotSaved;
    LoadStatus _loadStatus = LoadStatus::NotLoaded;
};

} // namespace Source::Scripts::Progress
