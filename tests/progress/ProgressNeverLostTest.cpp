// Whatever happens between the device and the back end, nothing a player earned is lost: play
// offline, a stage reward and a promo code earned there, a wallet that counts replays, a back end
// that stalls while the game ends, saves that overlap, a damaged file, a date without a zone.
// The whole game runs headless against the reference back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/Levels/LevelsExtensions.h"
#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "gameplay/Motion/IJumpService.h"
#include "platform/HostBridge.h"
#include "platform/Preferences.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/engine/SystemClock.h"
#include "progress/LocalSaveLoadService.h"
#include "remote/AuthorizationService.h"
#include "remote/RemoteConstants.h"
#include "remote/RemoteDataProvider.h"
#include "support/AwaitTask.h"
#include "support/DevServerProcess.h"
#include "support/GamePlay.h"
#include "support/HeadlessGame.h"
#include "support/LastChoiceRandom.h"
#include "support/ScopedTimeZone.h"
#include "support/TempFolder.h"

namespace Morvane::Tests {
namespace {

using namespace Source::Scripts;
using Main::Levels::LevelResult;

const std::string Offline = "http://127.0.0.1:9";
const std::string Api = "/api/arcades/v1/trivox";
const std::string User = "player-7";

// What the back end holds for the player, read with the game's own client.
struct BackEnd {
    std::int32_t coins = -1;
    std::int32_t lives = -1;
    std::string lastOpened;
    std::map<std::string, std::pair<std::int32_t, std::int32_t>> levels; // attempts, best coins
    std::set<std::string> passedStages;
    std::set<std::string> promoCodes;
};

class ProgressNeverLostTest : public ::testing::Test {
protected:
    ~ProgressNeverLostTest() override { Infrastructure::Services::Container().Clear(); }

    void Start(const std::string& apiUrl, double requestTimeoutSeconds = 30)
    {
        game.Start({.apiUrl = apiUrl, .token = server.TokenFor(User), .caFile = "", .requestTimeoutSeconds = requestTimeoutSeconds});
        // The stage's promo code goes to its last level whatever the draw.
        game.engine->SetRandom(std::make_shared<LastChoiceRandom>());
        ASSERT_TRUE(game.RunUntilShown(1, 30)) << "the menu";
        ASSERT_FALSE(game.IsShown("RetryPanel"));
        SeeTheBalance();
    }

    // The balance the player sees now; it must never be less than one seen before.
    void SeeTheBalance()
    {
        const std::int32_t balance = Progress()->Balance.value_or(0);
        EXPECT_GE(balance, highestBalance) << "a balance the player saw dropped";
        highestBalance = std::max(highestBalance, balance);
    }

    // The level of that number won, and back to the menu from its end screen.
    void Win(int number)
    {
        PickLevel(game, number);
        ASSERT_EQ(PlayToTheEnd(game), LevelResult::Win) << "level " << number;
        ASSERT_TRUE(game.RunUntil([&] { return game.IsShown("LevelScreens/Panels/EndLevelPanel"); }, 30));
        ASSERT_TRUE(game.TapButton("LevelScreens/Panels/EndLevelPanel/MenuButton"));
        ASSERT_TRUE(game.RunUntilShown(1, 30));
        if (game.IsShown("Popups/RewardPopup")) {
            ASSERT_TRUE(game.TapButton("Popups/RewardPopup/CloseButton"));
        }
        SeeTheBalance();
    }

    std::shared_ptr<Progress::PlayerProgressData> Progress() const
    {
        return HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->PlayerProgress();
    }
    std::int32_t Flag(const std::string& key) const { return platform::Preferences(data.Path() / "preferences.json").GetInt(key); }

    std::shared_ptr<Progress::PlayerProgressData> DeviceFile() const
    {
        platform::MainThreadDispatcher dispatcher;
        Progress::LocalSaveLoadService file("PlayerData" + User, data.Path());
        auto record = Await(file.LoadProgress(), dispatcher);
        return file.GetLoadStatus() == Progress::LoadStatus::Successful ? record : nullptr;
    }
    void WriteDeviceFile(std::shared_ptr<Progress::PlayerProgressData> record) const
    {
        platform::MainThreadDispatcher dispatcher;
        Progress::LocalSaveLoadService file("PlayerData" + User, data.Path());
        Await(file.SaveProgress(std::move(record)), dispatcher);
        ASSERT_EQ(file.GetSaveStatus(), Progress::SaveStatus::Successful);
    }

    BackEnd BackEndState() const
    {
        platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(Remote::RemoteConstants::HostClass,
            std::map<std::string, std::string>{{"GetApiUrl", server.BaseUrl()}, {"GetAppVersion", "92"}, {"GetUserToken", server.TokenFor(User)}},
            nullptr));
        BackEnd state;
        {
            platform::MainThreadDispatcher dispatcher;
            const auto client = std::make_shared<Remote::RemoteDataProvider>(std::make_shared<Remote::AuthorizationService>(std::make_shared<platform::SystemClock>()));
            const auto profile = Await(client->GetUserProfile(), dispatcher);
            const auto levels = Await(client->GetLevelsList(), dispatcher);
            const auto stages = Await(client->GetStages(), dispatcher);
            const auto codes = Await(client->GetCollectedPromoCodes(), dispatcher);
            if (profile) {
                state.coins = profile->Coins;
                state.lives = profile->Lives;
                state.lastOpened = profile->LastOpenedLevelId.value_or("");
            }
            if (levels && levels->Levels)
                for (const auto& level : *levels->Levels)
                    state.levels[level->InGameId.value_or("")] = {level->Attempts, level->CollectedCoins};
            if (stages && stages->Stages)
                for (const auto& stage : *stages->Stages)
                    if (stage->IsPassed)
                        state.passedStages.insert(stage->InGameId.value_or(""));
            if (codes && codes->PromoCodes)
                for (const auto& code : *codes->PromoCodes)
                    state.promoCodes.insert(code->Id.value_or(""));
        }
        platform::HostBridge::Install(nullptr);
        return state;
    }

    DevServerProcess server;
    TempFolder data;
    HeadlessGame game{data.Path()};
    std::int32_t highestBalance = 0;
};

// Online, offline, online again, then a new device: every level reaches the back end, and the
// wallet, which counts every coin of every play (replays too), never shows less than before.
TEST_F(ProgressNeverLostTest, LevelsPlayedOfflineReachTheBackEndAndTheBalanceNeverDrops)
{
    Start(server.BaseUrl());
    Win(1);
    Win(1);
    game.Stop();
    const BackEnd afterReplay = BackEndState();
    EXPECT_LT(afterReplay.coins, highestBalance) << "the back end counts a level's best, the wallet every play";

    Start(server.BaseUrl());
    game.Stop();

    Start(Offline);
    Win(2);
    Win(3);
    game.Stop();
    EXPECT_EQ(Flag("NeedSync" + User), 1);

    // The sync start brings the offline play to the back end before anything else is played.
    Start(server.BaseUrl());
    EXPECT_EQ(Flag("NeedSync" + User), 0);
    const BackEnd synced = BackEndState();
    for (const char* level : {"1-1", "1-2", "1-3"})
        EXPECT_TRUE(synced.levels.contains(level)) << level;
    Win(4);
    game.Stop();

    Start(server.BaseUrl());
    EXPECT_EQ(Progress()->LastOpenedLevelId, "1-5");
    game.Stop();

    const BackEnd state = BackEndState();
    EXPECT_EQ(state.lastOpened, "1-5");
    for (const char* level : {"1-1", "1-2", "1-3", "1-4"}) {
        ASSERT_TRUE(state.levels.contains(level)) << level;
        EXPECT_GE(state.levels.at(level).first, 1) << level;
    }
    EXPECT_EQ(state.levels.at("1-1").first, 2) << "both wins of the first level";

    // A new device takes it all from the back end.
    TempFolder otherDevice;
    HeadlessGame fresh(otherDevice.Path());
    fresh.Start({.apiUrl = server.BaseUrl(), .token = server.TokenFor(User), .caFile = ""});
    ASSERT_TRUE(fresh.RunUntilShown(1, 30));
    const auto progress = HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->PlayerProgress();
    EXPECT_EQ(progress->LastOpenedLevelId, "1-5");
    for (const char* level : {"1-1", "1-2", "1-3", "1-4"})
        EXPECT_TRUE(progress->GetLevelProgressById(level)) << level;
    fresh.Stop();
}

// A stage completed offline pays its reward there and the stage's promo code is collected there;
// the next online start tells the back end both, so neither the popup nor the payment comes again,
// and a new device shows the stage passed and the code collected.
TEST_F(ProgressNeverLostTest, AStageRewardAndAPromoCodeEarnedOfflineReachTheBackEnd)
{
    Start(server.BaseUrl());
    game.Stop();
    // Played offline before: every level of the first stage but its last won with all its coins,
    // the last one lost once with all of them.
    const auto content = GameContent();
    Main::Levels::LevelsExtensions::UseContent(content);
    const auto stage = Main::Levels::LevelsExtensions::GetFirstStage();
    auto record = DeviceFile();
    ASSERT_TRUE(record);
    auto levels = MakeArray<std::shared_ptr<Progress::LevelProgressData>>();
    for (const auto& level : *stage->LevelData) {
        auto entry = Progress::LevelProgressData::New(level->Id, stage->Id);
        entry->WithCoinsCollected(*Main::Levels::LevelMapLoader::CoinsOnMap(*content, level->Map))->WithAttemptsUsed(1);
        entry->WithPassed(level != stage->LevelData->back());
        levels->push_back(entry);
    }
    record->WithLevelsProgress(levels)->WithLastOpenedLevelId(stage->LevelData->back()->Id);
    WriteDeviceFile(record);
    platform::Preferences(data.Path() / "preferences.json").SetInt("NeedSync" + User, 1);
    Main::Levels::LevelsExtensions::UseContent(nullptr);

    Start(Offline);
    PickLevel(game, static_cast<int>(stage->LevelData->size()));
    ASSERT_EQ(PlayToTheEnd(game), LevelResult::Win);
    ASSERT_TRUE(game.RunUntil([&] { return game.IsShown("LevelScreens/Panels/EndLevelPanel"); }, 30));
    ASSERT_TRUE(game.TapButton("LevelScreens/Panels/EndLevelPanel/MenuButton"));
    ASSERT_TRUE(game.RunUntilShown(1, 30));
    ASSERT_TRUE(game.IsShown("Popups/RewardPopup")) << "the stage's reward, paid offline";
    ASSERT_TRUE(game.TapButton("Popups/RewardPopup/CloseButton"));
    SeeTheBalance();
    const auto offline = Progress();
    const auto completed = HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->CompletedStagesIds();
    ASSERT_TRUE(completed);
    EXPECT_NE(std::ranges::find(*completed, *stage->Id), completed->end());
    ASSERT_TRUE(offline->CollectedPromoCodes);
    ASSERT_EQ(offline->CollectedPromoCodes->size(), 1u) << "the code of the stage's last level";
    const std::string code = offline->CollectedPromoCodes->front()->Id.value_or("");
    // A level played after the reward saves the completed stage with it.
    PickLevel(game, 1);
    game.backend->Tap({960, 600});
    game.Frames(10);
    ASSERT_TRUE(game.TapButton("LevelScreens/Hud/PauseButton"));
    ASSERT_TRUE(game.TapButton("LevelScreens/Panels/PausePanel/MenuButton"));
    ASSERT_TRUE(game.TapButton("LevelScreens/Popups/LeaveLevelConfirmationPopup/LeaveButton")) << "a run under way asks first";
    ASSERT_TRUE(game.RunUntilShown(1, 30));
    game.Stop();

    Start(server.BaseUrl());
    EXPECT_FALSE(game.IsShown("Popups/RewardPopup")) << "paid once";
    game.Stop();
    const BackEnd state = BackEndState();
    EXPECT_TRUE(state.passedStages.contains(*stage->Id));
    EXPECT_TRUE(state.promoCodes.contains(code));
    EXPECT_EQ(state.levels.size(), stage->LevelData->size());

    // The next start loads the back end's record: still no popup, and the balance holds.
    Start(server.BaseUrl());
    EXPECT_FALSE(game.IsShown("Popups/RewardPopup"));
    game.Stop();

    TempFolder otherDevice;
    HeadlessGame fresh(otherDevice.Path());
    fresh.Start({.apiUrl = server.BaseUrl(), .token = server.TokenFor(User), .caFile = ""});
    ASSERT_TRUE(fresh.RunUntilShown(1, 30));
    EXPECT_FALSE(fresh.IsShown("Popups/RewardPopup"));
    const auto progress = HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->PlayerProgress();
    ASSERT_TRUE(progress->CollectedPromoCodes);
    ASSERT_EQ(progress->CollectedPromoCodes->size(), 1u);
    EXPECT_EQ(progress->CollectedPromoCodes->front()->Id, code);
    EXPECT_TRUE(progress->GetStageSettingsById(*stage->Id)->IsPassed);
    fresh.Stop();
}

// The back end stalls on the level's update and the game ends two seconds after the win: the win
// is in the device's file already, and the next start brings it to the back end.
TEST_F(ProgressNeverLostTest, AWinWhoseUpdateStallsIsKeptWhenTheGameEndsTwoSecondsLater)
{
    TempFolder backEnd;
    std::string token;
    {
        DevServerProcess stalling({"--fault-slow", Api + "/levels/1-1=20000"}, backEnd.Path().string());
        token = stalling.TokenFor(User);
        game.Start({.apiUrl = stalling.BaseUrl(), .token = token, .caFile = ""});
        ASSERT_TRUE(game.RunUntilShown(1, 30));
        PickLevel(game, 1);
        ASSERT_EQ(PlayToTheEnd(game), LevelResult::Win);
        game.Frames(120);
        EXPECT_TRUE(game.game->IsSaving()) << "the back end has not answered";
        game.Stop(0.5);
    }
    const auto file = DeviceFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->GetLevelProgressById("1-1"));
    EXPECT_EQ(file->GetLevelProgressById("1-1")->IsPassed, true);
    EXPECT_EQ(file->LastOpenedLevelId, "1-2");
    EXPECT_EQ(Flag("NeedSync" + User), 1);

    DevServerProcess healthy({}, backEnd.Path().string());
    game.Start({.apiUrl = healthy.BaseUrl(), .token = token, .caFile = ""});
    ASSERT_TRUE(game.RunUntilShown(1, 30));
    EXPECT_EQ(HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->PlayerProgress()->LastOpenedLevelId, "1-2");
    game.Stop();
    EXPECT_EQ(Flag("NeedSync" + User), 0);
}

// A level won while its update is slow, and the next level left at once (a loss, which spends a
// life): the game waits for both saves, which reach the back end in order, and the newer record
// (a life fewer) is the one the file and the back end keep, also when the first save's request
// times out.
TEST_F(ProgressNeverLostTest, OverlappingSavesEndInOrderAndTheNewerRecordStays)
{
    // The next level's loss comes some four seconds after the win (the end screen's delay, the
    // scene switch); the win's update outlasts that, and in the second case outlasts the client's
    // wait too, ending after the loss's save was made.
    const struct {
        const char* name;
        const char* updateMilliseconds;
        double requestTimeoutSeconds;
        bool firstTimesOut;
    } cases[] = {
        {"the first save slow", "6000", 30, false},
        {"the first save timing out", "12000", 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder backEnd;
        TempFolder device;
        HeadlessGame run(device.Path());
        std::string token;
        {
            DevServerProcess slow({"--fault-slow", Api + "/levels/1-1=" + c.updateMilliseconds}, backEnd.Path().string());
            token = slow.TokenFor(User);
            run.Start({.apiUrl = slow.BaseUrl(), .token = token, .caFile = "", .requestTimeoutSeconds = c.requestTimeoutSeconds});
            ASSERT_TRUE(run.RunUntilShown(1, 30));
            PickLevel(run, 1);
            ASSERT_EQ(PlayToTheEnd(run), LevelResult::Win);
            ASSERT_TRUE(run.RunUntil([&] { return run.IsShown("LevelScreens/Panels/EndLevelPanel"); }, 30));
            ASSERT_TRUE(run.TapButton("LevelScreens/Panels/EndLevelPanel/NextLevelButton"));
            ASSERT_TRUE(run.RunUntil([&] { return run.ShownScene() == 2 && HeadlessGame::Container().IsRegistered<Main::Services::IJumpService>(); }));
            run.backend->Tap({960, 600});
            run.Frames(10);
            ASSERT_TRUE(run.game->IsSaving()) << "the win's save is still on its way";
            run.Stop(60);
            EXPECT_FALSE(run.game) << "stopped";
        }
        platform::MainThreadDispatcher dispatcher;
        Progress::LocalSaveLoadService file("PlayerData" + User, device.Path());
        const auto saved = Await(file.LoadProgress(), dispatcher);
        ASSERT_EQ(file.GetLoadStatus(), Progress::LoadStatus::Successful);
        EXPECT_EQ(saved->Lives, 2) << "the loss, saved last, is what the file keeps";
        ASSERT_TRUE(saved->GetLevelProgressById("1-2"));
        EXPECT_EQ(saved->GetLevelProgressById("1-1")->IsPassed, true);
        EXPECT_EQ(platform::Preferences(device.Path() / "preferences.json").GetInt("NeedSync" + User), c.firstTimesOut ? 1 : 0);

        // Whatever the first one met, a start against the healthy back end leaves it holding both.
        DevServerProcess healthy({}, backEnd.Path().string());
        run.Start({.apiUrl = healthy.BaseUrl(), .token = token, .caFile = ""});
        ASSERT_TRUE(run.RunUntilShown(1, 30));
        EXPECT_EQ(HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->PlayerProgress()->Lives, 2) << "no spent life comes back";
        run.Stop();
        EXPECT_EQ(platform::Preferences(device.Path() / "preferences.json").GetInt("NeedSync" + User), 0);
    }
}

// A damaged file with the sync flag set, after this device has saved to the back end: the start
// takes the back end's record without a retry panel, and the play goes on from it.
TEST_F(ProgressNeverLostTest, ADamagedFileWithTheSyncFlagSetTakesTheBackEndsRecord)
{
    Start(server.BaseUrl());
    Win(1);
    game.Stop();
    std::ofstream(data.Path() / ("PlayerData" + User), std::ios::trunc) << "{\"UserId\": \"player-7\", \"Lev";
    platform::Preferences(data.Path() / "preferences.json").SetInt("NeedSync" + User, 1);

    game.Start({.apiUrl = server.BaseUrl(), .token = server.TokenFor(User), .caFile = ""});
    ASSERT_TRUE(game.RunUntil([&] { return game.IsShown("RetryPanel") || game.ShownScene() == 1; }, 30));
    EXPECT_FALSE(game.IsShown("RetryPanel"));
    ASSERT_EQ(game.ShownScene(), 1);
    EXPECT_TRUE(Progress()->GetLevelProgressById("1-1"));
    EXPECT_EQ(Progress()->LastOpenedLevelId, "1-2");
    SeeTheBalance();
    game.Stop();
    ASSERT_TRUE(DeviceFile()) << "the file holds the back end's record again";
    EXPECT_EQ(Flag("NeedSync" + User), 0);
}

// A back end that sends the time of the lost life without a zone, as it does for an unset date,
// under the game's market's zone: the file the start writes reads back.
TEST_F(ProgressNeverLostTest, ALifeLostAtTheFirstDayWithoutAZoneStillGivesAFileThatReadsBack)
{
    ScopedTimeZone moscow("Europe/Moscow");
    Start(server.BaseUrl());
    Win(1);
    game.Stop();
    platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(Remote::RemoteConstants::HostClass,
        std::map<std::string, std::string>{{"GetApiUrl", server.BaseUrl()}, {"GetAppVersion", "92"}, {"GetUserToken", server.TokenFor(User)}},
        nullptr));
    {
        platform::MainThreadDispatcher dispatcher;
        const auto client = std::make_shared<Remote::RemoteDataProvider>(std::make_shared<Remote::AuthorizationService>(std::make_shared<platform::SystemClock>()));
        Remote::Data::UserProfileRequest profile;
        profile.Lives = 2;
        profile.LifeLostAt = platform::DateTime::FromParts(1, 1, 1, 0, 0, 0, platform::DateTimeKind::Unspecified);
        profile.LastOpenedLevelId = "1-2";
        ASSERT_TRUE(Await(client->TryUpdateUserProfile(profile), dispatcher));
    }
    platform::HostBridge::Install(nullptr);

    Start(server.BaseUrl());
    const auto lost = Progress()->LastLifeSpentAt;
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->ToIsoString(), "0001-01-01T00:00:00Z");
    game.Stop();
    const auto file = DeviceFile();
    ASSERT_TRUE(file) << "the file reads back";
    EXPECT_EQ(file->UserId, User);
    EXPECT_EQ(file->Lives, 2);
}

} // namespace
} // namespace Morvane::Tests
