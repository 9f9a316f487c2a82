#pragma once

#include <memory>
#include <string>
#include <vector>

#include "remote/IRemoteDataProvider.h"

namespace Morvane::Tests {

// A back end that keeps the reports it was sent (stages completed, promo codes collected) and
// answers every read with nothing (the leaderboard with the answer it is given) and every
// update with the answer it is given.
class RecordingRemoteDataProvider final : public Source::Scripts::Remote::IRemoteDataProvider {
public:
    std::vector<std::string> completedStages;
    std::vector<std::string> collectedPromoCodeStages;
    bool updatesSucceed = true;
    // The leaderboard's answer; none as from a back end without one.
    std::shared_ptr<Source::Scripts::Remote::Data::LeaderboardResponse> leaderboard;

    platform::Task<std::shared_ptr<Source::Scripts::Remote::Data::UserProfileResponse>> GetUserProfile() override { return Nothing<Source::Scripts::Remote::Data::UserProfileResponse>(); }
    platform::Task<bool> TryUpdateUserProfile(Source::Scripts::Remote::Data::UserProfileRequest) override { return Answer(); }
    platform::Task<std::shared_ptr<Source::Scripts::Remote::Data::LevelsResponseList>> GetLevelsList() override { return Nothing<Source::Scripts::Remote::Data::LevelsResponseList>(); }
    platform::Task<bool> TryUpdateLevelsList(std::string, Source::Scripts::Remote::Data::LevelRequest) override { return Answer(); }
    platform::Task<std::shared_ptr<Source::Scripts::Remote::Data::PromoCodesResponseList>> GetCollectedPromoCodes() override
    {
        return Nothing<Source::Scripts::Remote::Data::PromoCodesResponseList>();
    }
    platform::Task<std::shared_ptr<Source::Scripts::Remote::Data::StagesResponseList>> GetStages() override { return Nothing<Source::Scripts::Remote::Data::StagesResponseList>(); }
    platform::Task<bool> TryUpdateCollectPromoCode(std::string stageId) override
    {
        collectedPromoCodeStages.push_back(std::move(stageId));
        return Answer();
    }
    platform::Task<bool> TryUpdateCompleteStage(std::string stageId) override
    {
        completedStages.push_back(std::move(stageId));
        return Answer();
    }
    platform::Task<std::shared_ptr<platform::Sprite>> DownloadImage(std::string) override { return Nothing<platform::Sprite>(); }
    platform::Task<std::shared_ptr<Source::Scripts::Remote::Data::LeaderboardResponse>> GetLeaderboard() override
    {
        return platform::Task<std::shared_ptr<Source::Scripts::Remote::Data::LeaderboardResponse>>::FromResult(leaderboard);
    }

private:
    template <class Record>
    static platform::Task<std::shared_ptr<Record>> Nothing()
    {
        return platform::Task<std::shared_ptr<Record>>::FromResult(nullptr);
    }
    platform::Task<bool> Answer() const { return platform::Task<bool>::FromResult(updatesSucceed); }
};

} // namespace Morvane::Tests
