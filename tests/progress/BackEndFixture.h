#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Configs/StageData.h"
#include "core/Levels/LevelsExtensions.h"
#include "core/Services.h"
#include "core/Services/RuntimeCacheService.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/SystemClock.h"
#include "platform/headless/ManualClock.h"
#include "platform/HostBridge.h"
#include "platform/Preferences.h"
#include "platform/ResourceStore.h"
#include "progress/HybridSaveLoadService.h"
#include "progress/LocalSaveLoadService.h"
#include "progress/RemoteSaveLoadService.h"
#include "remote/AuthorizationService.h"
#include "remote/RemoteConstants.h"
#include "remote/RemoteDataProvider.h"
#include "support/AwaitTask.h"
#include "support/TempFolder.h"

namespace Morvane::Tests {

// Nothing listens on the discard port of this machine: a back end that cannot be reached.
inline const std::string UnreachableBackEnd = "http://127.0.0.1:9";

// The stages the reference back end's seed names: stage-1 to stage-3 with four levels each
// (1-1 ... 3-4), less the levels left out, plus any extra levels at the end of a stage.
inline std::shared_ptr<platform::ResourceStore> SeedStages(const std::set<std::string>& leftOut = {},
    const std::map<std::string, std::vector<std::string>>& extra = {})
{
    auto store = std::make_shared<platform::ResourceStore>();
    for (int s = 1; s <= 3; ++s) {
        auto stage = std::make_shared<Source::Scripts::Configs::StageData>();
        stage->Id = "stage-" + std::to_string(s);
        std::vector<std::string> ids;
        for (int k = 1; k <= 4; ++k)
            ids.push_back(std::to_string(s) + "-" + std::to_string(k));
        if (const auto more = extra.find(*stage->Id); more != extra.end())
            ids.insert(ids.end(), more->second.begin(), more->second.end());
        for (const auto& id : ids) {
            if (leftOut.contains(id))
                continue;
            auto level = std::make_shared<Source::Scripts::Configs::LevelData>();
            level->Id = id;
            stage->LevelData->push_back(level);
        }
        store->AddRecord("Configs/Stages/" + std::to_string(s), stage);
    }
    return store;
}

// The progress stores against a reference back end: the host's values from the desktop
// stand-in, the runtime cache in the container, a data folder and the device's preferences in a
// temporary folder, and a wall clock that stands still.
class BackEndFixture : public ::testing::Test {
protected:
    using PlayerProgressData = Source::Scripts::Progress::PlayerProgressData;
    using LevelProgressData = Source::Scripts::Progress::LevelProgressData;

    BackEndFixture()
    {
        Source::Scripts::Main::Levels::LevelsExtensions::UseContent(SeedStages());
        auto& services = Source::Scripts::Infrastructure::Services::Container();
        services.Clear();
        cache = services.RegisterSingle<Source::Scripts::Services::IRuntimeCacheService>(
            std::make_shared<Source::Scripts::Services::RuntimeCacheService>(PlayerProgressData::New("", "", std::nullopt),
                Source::Scripts::Services::GameMode::Default));
    }
    ~BackEndFixture() override
    {
        Source::Scripts::Infrastructure::Services::Container().Clear();
        platform::HostBridge::Install(nullptr);
    }

    // The game's client of the back end at the address, for the token's user. The address is
    // read once, here; the token at every request.
    std::shared_ptr<Source::Scripts::Remote::RemoteDataProvider> Provider(const std::string& baseUrl, const std::string& token)
    {
        using Source::Scripts::Remote::RemoteConstants;
        platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(RemoteConstants::HostClass,
            std::map<std::string, std::string>{{"GetApiUrl", baseUrl}, {"GetAppVersion", "92"}, {"GetUserToken", token}}, nullptr));
        return std::make_shared<Source::Scripts::Remote::RemoteDataProvider>(
            std::make_shared<Source::Scripts::Remote::AuthorizationService>(std::make_shared<platform::SystemClock>()));
    }

    // One run of the game: the store the start-up builds, on the device's preferences.
    std::shared_ptr<Source::Scripts::Progress::HybridSaveLoadService> Hybrid(
        std::shared_ptr<Source::Scripts::Remote::IRemoteDataProvider> provider, const std::string& userId, platform::Preferences& store)
    {
        return std::make_shared<Source::Scripts::Progress::HybridSaveLoadService>(
            std::move(provider), "PlayerData", userId, dataFolder, store, clock);
    }

    // A flag as the next run reads it from the preferences file.
    std::int32_t StoredFlag(const std::string& key) const { return platform::Preferences(PreferencesFile()).GetInt(key); }
    void StoreFlag(const std::string& key, std::int32_t value)
    {
        platform::Preferences store(PreferencesFile());
        store.SetInt(key, value);
        ASSERT_TRUE(store.Flush());
    }
    std::filesystem::path PreferencesFile() const { return folder.Path() / "preferences.json"; }

    // What the local file holds for the user, read as the next run would.
    std::shared_ptr<PlayerProgressData> LocalFile(const std::string& userId, Source::Scripts::Progress::LoadStatus* status = nullptr)
    {
        Source::Scripts::Progress::LocalSaveLoadService file("PlayerData" + userId, dataFolder);
        auto record = Wait(file.LoadProgress());
        if (status)
            *status = file.GetLoadStatus();
        return record;
    }
    void WriteLocalFile(const std::string& userId, std::shared_ptr<PlayerProgressData> record)
    {
        Source::Scripts::Progress::LocalSaveLoadService file("PlayerData" + userId, dataFolder);
        Wait(file.SaveProgress(std::move(record)));
        ASSERT_EQ(file.GetSaveStatus(), Source::Scripts::Progress::SaveStatus::Successful);
    }

    static std::shared_ptr<LevelProgressData> Level(const std::string& levelId, std::int32_t attempts, std::int32_t coins,
        Source::Scripts::SharedArray<std::string> coinBoxes = nullptr, Source::Scripts::SharedArray<std::string> liveBoxes = nullptr)
    {
        const std::string stageId = "stage-" + levelId.substr(0, levelId.find('-'));
        auto level = LevelProgressData::New(levelId, stageId);
        level->WithAttemptsUsed(attempts)->WithCoinsCollected(coins);
        level->CollectedCoinsBoxesIds = std::move(coinBoxes);
        level->CollectedLivesBoxesIds = std::move(liveBoxes);
        return level;
    }
    static Source::Scripts::SharedArray<std::shared_ptr<LevelProgressData>> Levels(std::vector<std::shared_ptr<LevelProgressData>> levels)
    {
        return Source::Scripts::MakeArray<std::shared_ptr<LevelProgressData>>(std::move(levels));
    }

    // Back-end state made through the game's own client.
    void PutProfile(Source::Scripts::Remote::IRemoteDataProvider& backEnd, std::int32_t lives,
        std::optional<platform::DateTime> lifeLostAt, Source::Scripts::OptionalString lastOpenedLevelId)
    {
        Source::Scripts::Remote::Data::UserProfileRequest request;
        request.Lives = lives;
        request.LifeLostAt = lifeLostAt;
        request.LastOpenedLevelId = std::move(lastOpenedLevelId);
        ASSERT_TRUE(Wait(backEnd.TryUpdateUserProfile(request)));
    }
    void PutLevel(Source::Scripts::Remote::IRemoteDataProvider& backEnd, const std::string& levelId, std::int32_t attempts,
        std::int32_t coins, Source::Scripts::SharedArray<std::string> coinBoxes = Source::Scripts::MakeArray<std::string>(),
        Source::Scripts::SharedArray<std::string> liveBoxes = Source::Scripts::MakeArray<std::string>())
    {
        Source::Scripts::Remote::Data::LevelRequest request;
        request.Attempts = attempts;
        request.CollectedCoins = coins;
        request.CollectedCoinBoxesIds = std::move(coinBoxes);
        request.CollectedLiveBoxesIds = std::move(liveBoxes);
        ASSERT_TRUE(Wait(backEnd.TryUpdateLevelsList(levelId, request)));
    }

    template <class T>
    T Wait(const platform::Task<T>& task)
    {
        return Await(task, dispatcher);
    }

    platform::MainThreadDispatcher dispatcher;
    std::shared_ptr<platform::headless::ManualClock> clock = std::make_shared<platform::headless::ManualClock>();
    TempFolder folder;
    std::filesystem::path dataFolder = folder.Path();
    std::shared_ptr<Source::Scripts::Services::IRuntimeCacheService> cache;
};

} // namespace Morvane::Tests
