#pragma once

#include <memory>
#include <utility>

#include "platform/devices/IClock.h"
#include "progress/ISaveLoadService.h"
#include "remote/IRemoteDataProvider.h"

namespace Source::Scripts::Progress {

// The back end's side of the player's progress: a load assembles one record from the profile,
// the stage list, the level list and the collected promo codes (read one after another, each
// list's promo pictures fetched beside the reads that follow it); a save sends the profile and
// the level just played. It keeps no
// copy of the progress. Unlike the local store it may raise: an answer that does not fit its
// record, or a record it cannot send, ends the operation with an error and leaves the status
// InProgress. Owned by the hybrid store; make it with std::make_shared (its operations keep it
// alive until they end).
class RemoteSaveLoadService final : public ISaveLoadService, public std::enable_shared_from_this<RemoteSaveLoadService> {
public:
    // The clock gives "now" where the back end has no time of a lost life.
    RemoteSaveLoadService(std::shared_ptr<Remote::IRemoteDataProvider> remoteDataProvider, std::shared_ptr<const platform::IClock> clock);

    SaveStatus GetSaveStatus() const override { return _saveStatus; }
    LoadStatus GetLoadStatus() const override { return _loadStatus; }
    // Sends the profile, then the entry of the level the runtime cache names as current (looked
    // up in the container when the record has level entries). Both requests are made from the
    // record as it is when the save begins.
    platform::Task<void> SaveProgress(std::shared_ptr<PlayerProgressData> playerProgressData) override;
    // Successful when the back end gave a profile; otherwise Failed with a default record
    // (empty identity, 3 lives). Never null when it completes.
    platform::Task<std::shared_ptr<PlayerProgressData>> LoadProgress() override;

    // The profile update a save sends for the record. A record that has opened no level opens the
    // second level of the first stage; throws when that stage has fewer than two levels.
    static Remote::Data::UserProfileRequest ProfileRequestOf(const PlayerProgressData& record);

private:
    using LevelsArray = SharedArray<std::shared_ptr<LevelProgressData>>;
    using StagesArray = SharedArray<std::shared_ptr<StageSettings>>;
    struct LevelUpdate;

    // Finds the current level's entry; the container's runtime cache names it.
    static LevelUpdate PrepareLevelUpdate(const LevelsArray& levelsProgressData);
    platform::Task<bool> SavePlayerProgress(Remote::Data::UserProfileRequest request);
    platform::Task<bool> SaveLevelsProgress(LevelUpdate update);
    platform::Task<std::pair<std::shared_ptr<PlayerProgressData>, bool>> LoadPlayerProgress();
    platform::Task<StagesArray> ParseStageSettings(SharedArray<std::shared_ptr<Remote::Data::StageResponse>> stagesResponseList);
    platform::Task<LevelsArray> LoadLevelsProgress(std::shared_ptr<Remote::Data::UserProfileResponse> userProfileResponse);
    platform::Task<std::shared_ptr<Menu::Data::PromoCodeData>> ToPromoCodeData(std::shared_ptr<Remote::Data::PromoCodeResponse> response);
    // The codes in the order given, their pictures fetched a few at a time side by side.
    platform::Task<std::vector<std::shared_ptr<Menu::Data::PromoCodeData>>> ToPromoCodesData(
        std::vector<std::shared_ptr<Remote::Data::PromoCodeResponse>> responses);

    std::shared_ptr<Remote::IRemoteDataProvider> _remoteDataProvider;
    std::shared_ptr<const platform::IClock> _clock;
    SaveStatus _saveStatus = SaveStatus::NotSaved;
    LoadStatus _loadStatus = LoadStatus::NotLoaded;
};

} // namespace Source::Scripts::Progress
