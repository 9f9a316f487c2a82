#pragma once

#include <memory>
#include <string>

#include "core/IService.h"
#include "platform/Sprite.h"
#include "platform/Task.h"
#include "remote/Data/LeaderboardResponse.h"
#include "remote/Data/LevelRequest.h"
#include "remote/Data/LevelsResponseList.h"
#include "remote/Data/PromoCodesResponseList.h"
#include "remote/Data/StagesResponseList.h"
#include "remote/Data/UserProfileRequest.h"
#include "remote/Data/UserProfileResponse.h"

namespace Source::Scripts::Remote {

// The game's only client of the back end. Reads complete with null on a transport error or a
// failed status, updates with false; both write what went wrong to the log. A read whose
// successful answer does not fit its record fails with the reason.
class IRemoteDataProvider : public virtual Infrastructure::IService {
public:
    virtual platform::Task<std::shared_ptr<Data::UserProfileResponse>> GetUserProfile() = 0;
    virtual platform::Task<bool> TryUpdateUserProfile(Data::UserProfileRequest request) = 0;
    virtual platform::Task<std::shared_ptr<Data::LevelsResponseList>> GetLevelsList() = 0;
    virtual platform::Task<bool> TryUpdateLevelsList(std::string levelId, Data::LevelRequest request) = 0;
    virtual platform::Task<std::shared_ptr<Data::PromoCodesResponseList>> GetCollectedPromoCodes() = 0;
    virtual platform::Task<std::shared_ptr<Data::StagesResponseList>> GetStages() = 0;
    virtual platform::Task<bool> TryUpdateCollectPromoCode(std::string stageId) = 0;
    virtual platform::Task<bool> TryUpdateCompleteStage(std::string stageId) = 0;
    // The top players by coins and the player's own standing; null also from a back end that
    // keeps no leaderboard (404).
    virtual platform::Task<std::shared_ptr<Data::LeaderboardResponse>> GetLeaderboard() = 0;
    // A sprite of the picture at the absolute address, or null.
    virtual platform::Task<std::shared_ptr<platform::Sprite>> DownloadImage(std::string url) = 0;
};

} // namespace Source::Scripts::Remote
