#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Http.h"
#include "remote/IAuthorizationService.h"
#include "remote/IRemoteDataProvider.h"
#include "remote/PictureDecoder.h"

namespace Source::Scripts::Remote {

// Settings of the client beyond what the host gives.
struct RemoteDataProviderSettings {
    double requestTimeoutSeconds = 30;
    double downloadTimeoutSeconds = 120;
    // A certificate authority to trust besides the system's, for a development back end.
    std::string extraCaFile;
};

class RemoteDataProvider final : public IRemoteDataProvider, public std::enable_shared_from_this<RemoteDataProvider> {
public:
    // Reads the base address from the host once. An address that is not absolute http(s) is
    // refused with std::invalid_argument.
    RemoteDataProvider(std::shared_ptr<IAuthorizationService> authorizationService, RemoteDataProviderSettings settings = {});

    platform::Task<std::shared_ptr<Data::UserProfileResponse>> GetUserProfile() override;
    platform::Task<bool> TryUpdateUserProfile(Data::UserProfileRequest request) override;
    platform::Task<std::shared_ptr<Data::LevelsResponseList>> GetLevelsList() override;
    platform::Task<bool> TryUpdateLevelsList(std::string levelId, Data::LevelRequest request) override;
    platform::Task<std::shared_ptr<Data::PromoCodesResponseList>> GetCollectedPromoCodes() override;
    platform::Task<std::shared_ptr<Data::StagesResponseList>> GetStages() override;
    platform::Task<std::shared_ptr<Data::LeaderboardResponse>> GetLeaderboard() override;
    platform::Task<bool> TryUpdateCollectPromoCode(std::string stageId) override;
    platform::Task<bool> TryUpdateCompleteStage(std::string stageId) override;
    platform::Task<std::shared_ptr<platform::Sprite>> DownloadImage(std::string url) override;

private:
    void ConfigureHeaders();
    platform::Task<std::optional<platform::HttpResponse>> SendRequestAsync(std::string method, std::string path, std::optional<std::string> content);
    platform::Task<bool> Update(std::string method, std::string path, std::optional<std::string> content);
    template <class Record>
    platform::Task<std::shared_ptr<Record>> Read(std::string path);

    std::shared_ptr<IAuthorizationService> _authorizationService;
    RemoteDataProviderSettings _settings;
    platform::HttpClient _httpClient;
    // The promo pictures' own client, for the whole run: no base address, no identity headers;
    // it keeps its connections, and its transfers run side by side.
    platform::HttpClient _pictureClient;
    // Pictures are decoded off the main thread, a few at once, as their downloads come in.
    PictureDecoder _pictureDecoder;
};

} // namespace Source::Scripts::Remote
