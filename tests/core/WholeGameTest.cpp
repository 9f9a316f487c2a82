// The whole game headless against the reference back end, as a player goes through it: start,
// menu, the level list, the first level played to a win, the end-of-level screen, the next
// level, back to the menu; then the same player offline, a level won on the device, and the
// next start online bringing that progress to the back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Pickups/ICoinsCollectService.h"
#include "gameplay/Services/IBalanceService.h"
#include "gameplay/Player/Player.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/engine/SystemClock.h"
#include "platform/HostBridge.h"
#include "platform/Preferences.h"
#include "remote/AuthorizationService.h"
#include "remote/RemoteConstants.h"
#include "remote/RemoteDataProvider.h"
#include "core/Levels/LevelsExtensions.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "progress/LocalSaveLoadService.h"
#include "support/AwaitTask.h"
#include "support/DevServerProcess.h"
#include "support/GamePlay.h"
#include "support/HeadlessGame.h"

namespace Morvane::Tests {
namespace {

using namespace Source::Scripts;
using Main::Levels::LevelResult;

const std::string Offline = "http://127.0.0.1:9";

class WholeGameTest : public ::testing::Test {
protected:
    ~WholeGameTest() override { Infrastructure::Services::Container().Clear(); }

    void Start(const std::string& apiUrl)
    {
        game.Start({.apiUrl = apiUrl, .token = server.TokenFor("player-7"), .caFile = ""});
        ASSERT_TRUE(game.RunUntilShown(1)) << "the menu";
    }

    void PickLevel(int number) { Morvane::Tests::PickLevel(game, number); }
    std::optional<LevelResult> PlayToTheEnd() { return Morvane::Tests::PlayToTheEnd(game); }

    std::int32_t RunCoins() const { return HeadlessGame::Container().Single<Main::Services::ICoinsCollectService>()->CollectedCoinsAmount(); }
    std::shared_ptr<Progress::PlayerProgressData> Progress() const
    {
        return HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->PlayerProgress();
    }

    // What the back end holds for the player, read with the game's own client.
    struct BackEnd {
        std::int32_t coins;
        std::string lastOpened;
        std::map<std::string, std::pair<std::int32_t, std::int32_t>> levels; // attempts, coins
        std::int32_t coinBoxCoins = 0; // what the opened coin boxes paid (5 each in the shipped seed)
    };
    BackEnd BackEndState()
    {
        platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(Remote::RemoteConstants::HostClass,
            std::map<std::string, std::string>{{"GetApiUrl", server.BaseUrl()}, {"GetAppVersion", "92"}, {"GetUserToken", server.TokenFor("player-7")}},
            nullptr));
        platform::MainThreadDispatcher dispatcher;
        const auto client = std::make_shared<Remote::RemoteDataProvider>(std::make_shared<Remote::AuthorizationService>(std::make_shared<platform::SystemClock>()));
        const auto profile = Await(client->GetUserProfile(), dispatcher);
        const auto levels = Await(client->GetLevelsList(), dispatcher);
        platform::HostBridge::Install(nullptr);
        BackEnd state{profile ? profile->Coins : -1, profile ? profile->LastOpenedLevelId.value_or("") : "", {}};
        if (levels && levels->Levels)
            for (const auto& level : *levels->Levels)
            {
                state.levels[level->InGameId.value_or("")] = {level->Attempts, level->CollectedCoins};
                if (level->CollectedCoinBoxesIds)
                    state.coinBoxCoins += 5 * static_cast<std::int32_t>(level->CollectedCoinBoxesIds->size());
            }
        return state;
    }

    std::int32_t Flag(const std::string& key) const { return platform::Preferences(data.Path() / "preferences.json").GetInt(key); }

    DevServerProcess server;
    TempFolder data;
    HeadlessGame game{data.Path()};
};

TEST_F(WholeGameTest, APlayThroughReachesTheBackEndAndOfflineProgressFollowsItThere)
{
    // Online: the first level to a win, its end screen, the next level, back to the menu.
    Start(server.BaseUrl());
    PickLevel(1);
    ASSERT_EQ(PlayToTheEnd(), LevelResult::Win);
    const std::int32_t firstCoins = RunCoins();
    EXPECT_GT(firstCoins, 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.IsShown("LevelScreens/Panels/EndLevelPanel"); }, 30)) << "the end-of-level screen";
    // A win's coins count up to the run's (the bounds of these waits are real time, not the
    // game's: generous, for a busy machine's frames come slowly).
    EXPECT_TRUE(game.RunUntil(
        [&] { return game.FindComponent<platform::TextLabel>("LevelScreens/Panels/EndLevelPanel/RunCoins")->Text() == "+" + std::to_string(firstCoins); },
        30));
    EXPECT_EQ(game.FindComponent<platform::TextLabel>("LevelScreens/Panels/EndLevelPanel/Attempts")->Text(), "1");
    ASSERT_TRUE(game.RunUntil([&] { return !game.game->IsSaving(); }));
    ASSERT_TRUE(game.TapButton("LevelScreens/Panels/EndLevelPanel/NextLevelButton")) << "the next level is open";
    ASSERT_TRUE(game.RunUntil([&] { return game.ShownScene() == 2 && HeadlessGame::Container().IsRegistered<Main::Services::IJumpService>(); }));
    EXPECT_EQ(HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->CurrentLevelId(), "1-2");
    // Left before the first tap: nothing is played, nothing spent.
    ASSERT_TRUE(game.TapButton("LevelScreens/Hud/PauseButton"));
    ASSERT_TRUE(game.TapButton("LevelScreens/Panels/PausePanel/MenuButton"));
    ASSERT_TRUE(game.RunUntilShown(1)) << "back in the menu";
    EXPECT_TRUE(game.IsShown("MainPanel")) << "on its home view";
    EXPECT_FALSE(game.IsShown("Panels/LevelsPanel")) << "no stage was completed";
    EXPECT_EQ(Progress()->Lives, 3);
    game.Stop();

    BackEnd online = BackEndState();
    EXPECT_EQ(online.coins, firstCoins + online.coinBoxCoins) << "the run's coins and the boxes it opened";
    EXPECT_EQ(online.lastOpened, "1-2");
    ASSERT_TRUE(online.levels.contains("1-1"));
    EXPECT_EQ(online.levels["1-1"], std::pair(1, firstCoins));
    EXPECT_FALSE(online.levels.contains("1-2")) << "never started";
    EXPECT_EQ(Flag("NeedSyncplayer-7"), 0);
    EXPECT_EQ(Flag("FirstLoginplayer-7"), 1);

    // Offline: the device's file carries the progress; the second level is won there.
    Start(Offline);
    EXPECT_EQ(Progress()->LastOpenedLevelId, "1-2");
    PickLevel(2);
    ASSERT_EQ(PlayToTheEnd(), LevelResult::Win);
    const std::int32_t secondCoins = RunCoins();
    ASSERT_TRUE(game.RunUntil([&] { return game.IsShown("LevelScreens/Panels/EndLevelPanel"); }, 30));
    ASSERT_TRUE(game.TapButton("LevelScreens/Panels/EndLevelPanel/MenuButton"));
    ASSERT_TRUE(game.RunUntilShown(1));
    game.Stop();
    EXPECT_EQ(Flag("NeedSyncplayer-7"), 1) << "the device holds what the back end has not";
    EXPECT_EQ(BackEndState().lastOpened, "1-2") << "the back end has not heard of it";

    // Online again: the run goes on with the device's progress, and its first save takes it to
    // the back end (the level replayed here is left after its first tap: a loss).
    Start(server.BaseUrl());
    const auto merged = Progress();
    EXPECT_EQ(merged->LastOpenedLevelId, "1-3");
    ASSERT_TRUE(merged->GetLevelProgressById("1-2"));
    EXPECT_EQ(merged->GetLevelProgressById("1-2")->IsPassed, true);
    PickLevel(2);
    game.backend->Tap({960, 600});
    game.Frames(10);
    ASSERT_TRUE(game.TapButton("LevelScreens/Hud/PauseButton"));
    ASSERT_TRUE(game.TapButton("LevelScreens/Panels/PausePanel/MenuButton"));
    // A run under way asks first: leaving costs a life.
    ASSERT_TRUE(game.TapButton("LevelScreens/Popups/LeaveLevelConfirmationPopup/LeaveButton"));
    ASSERT_TRUE(game.RunUntilShown(1));
    game.Stop();

    const BackEnd synced = BackEndState();
    EXPECT_EQ(synced.lastOpened, "1-3");
    ASSERT_TRUE(synced.levels.contains("1-2"));
    EXPECT_EQ(synced.levels.at("1-2"), std::pair(2, secondCoins)) << "the win offline and the loss now";
    EXPECT_EQ(synced.coins, firstCoins + secondCoins + synced.coinBoxCoins);
    EXPECT_EQ(Flag("NeedSyncplayer-7"), 0);
}

// The host ends the game in the middle of a level (its window closed): the level counts as lost
// and its save reaches the back end before the game is gone.
TEST_F(WholeGameTest, EndingTheGameInTheMiddleOfALevelSavesItAsLost)
{
    Start(server.BaseUrl());
    PickLevel(1);
    game.backend->Tap({960, 600});
    game.Frames(60);
    game.Stop();

    const BackEnd state = BackEndState();
    ASSERT_TRUE(state.levels.contains("1-1"));
    EXPECT_EQ(state.levels.at("1-1").first, 1) << "one attempt";
    EXPECT_EQ(state.lastOpened, "");
    platform::MainThreadDispatcher dispatcher;
    Progress::LocalSaveLoadService file("PlayerDataplayer-7", data.Path());
    const auto saved = Await(file.LoadProgress(), dispatcher);
    EXPECT_EQ(saved->Lives, 2) << "a lost level spends a life";
}

// A stage completed by the level just won: back in the menu, the level list opens on it and the
// stage's reward is paid with its popup over the list, once.
TEST_F(WholeGameTest, BackInTheMenuAfterCompletingAStageTheListAndTheRewardShow)
{
    // Every level of the first stage but its last passed with all its coins.
    const auto content = GameContent();
    Main::Levels::LevelsExtensions::UseContent(content);
    const auto stage = Main::Levels::LevelsExtensions::GetFirstStage();
    const auto& stageLevels = *stage->LevelData;
    ASSERT_GE(stageLevels.size(), 2u);
    auto progress = Progress::PlayerProgressData::New("player-7", "0000", std::nullopt);
    auto levels = MakeArray<std::shared_ptr<Progress::LevelProgressData>>();
    for (std::size_t i = 0; i + 1 < stageLevels.size(); ++i) {
        const auto& level = stageLevels[i];
        auto entry = Progress::LevelProgressData::New(level->Id, stage->Id);
        entry->WithCoinsCollected(*Main::Levels::LevelMapLoader::CoinsOnMap(*content, level->Map))->WithAttemptsUsed(1)->WithPassed(true);
        levels->push_back(entry);
    }
    const int lastLevel = static_cast<int>(stageLevels.size());
    progress->WithBalance(10)->WithLastOpenedLevelId(stageLevels.back()->Id)->WithLevelsProgress(levels);
    {
        platform::MainThreadDispatcher dispatcher;
        Progress::LocalSaveLoadService file("PlayerDataplayer-7", data.Path());
        Await(file.SaveProgress(progress), dispatcher);
        ASSERT_EQ(file.GetSaveStatus(), Progress::SaveStatus::Successful);
    }
    // Offline: the device's file is the progress, and its stage settings are the defaults.
    Start(Offline);
    EXPECT_FALSE(game.IsShown("Panels/LevelsPanel")) << "nothing played yet in this run";
    PickLevel(lastLevel);
    ASSERT_EQ(PlayToTheEnd(), LevelResult::Win);
    ASSERT_TRUE(game.RunUntil([&] { return game.IsShown("LevelScreens/Panels/EndLevelPanel"); }, 30));
    const std::int32_t balance = HeadlessGame::Container().Single<Main::Services::IBalanceService>()->Balance();
    ASSERT_TRUE(game.TapButton("LevelScreens/Panels/EndLevelPanel/MenuButton"));
    ASSERT_TRUE(game.RunUntilShown(1));

    EXPECT_TRUE(game.IsShown("Panels/LevelsPanel")) << "the list of the completed stage";
    EXPECT_EQ(game.FindComponent<platform::TextLabel>("Panels/LevelsPanel/StageName")->Text(), stage->Name);
    EXPECT_TRUE(game.IsShown("Popups/RewardPopup"));
    EXPECT_EQ(game.FindComponent<platform::TextLabel>("Popups/RewardPopup/Amount")->Text(), "100");
    EXPECT_EQ(HeadlessGame::Container().Single<Main::Services::IBalanceService>()->Balance(), balance + 100);
    ASSERT_TRUE(game.TapButton("Popups/RewardPopup/CloseButton"));
    EXPECT_FALSE(game.IsShown("Popups/RewardPopup"));
    EXPECT_FALSE(game.IsShown("Popups/PopupBackground"));
}

} // namespace
} // namespace Morvane::Tests
