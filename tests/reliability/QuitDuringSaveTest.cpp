// The host quits (its window closed, the phone's system ending the application) while a level's
// save is on its way to a slow back end: the device's file has the play before the back end is
// waited on, so whether the host waits for the save or tears the engine down under it, the play
// is on the device with its sync flag, and the next start brings it to the back end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Motion/IJumpService.h"
#include "platform/Preferences.h"
#include "progress/LocalSaveLoadService.h"
#include "support/AwaitTask.h"
#include "support/DevServerProcess.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace Morvane::Tests {
namespace {

using namespace Source::Scripts;

const std::string Api = "/api/arcades/v1/trivox";
const std::string User = "player-7";

std::shared_ptr<Progress::PlayerProgressData> DeviceFile(const std::filesystem::path& folder)
{
    platform::MainThreadDispatcher dispatcher;
    Progress::LocalSaveLoadService file("PlayerData" + User, folder);
    auto record = Await(file.LoadProgress(), dispatcher);
    return file.GetLoadStatus() == Progress::LoadStatus::Successful ? record : nullptr;
}

TEST(QuitDuringSaveTest, ASaveOnItsWayWhenTheHostQuitsIsKeptOnTheDeviceAndReachesTheBackEndLater)
{
    const struct {
        const char* name;
        double secondsForTheSave; // how long the host lets the save run after the level is left
        bool finishes;
    } cases[] = {
        {"the host waits for the save", 20, true},
        {"the host gives up at once", 0, false},
        {"the host gives up after a few frames", 0.2, false},
    };
    RecordProperty("rounds", static_cast<int>(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder backEnd;
        TempFolder device;
        HeadlessGame game(device.Path());
        std::string token;
        {
            DevServerProcess healthy({}, backEnd.Path().string());
            token = healthy.TokenFor(User);
            game.Start({.apiUrl = healthy.BaseUrl(), .token = token, .caFile = ""});
            ASSERT_TRUE(game.RunUntilShown(1)) << "the menu";
            game.Stop();
        }
        const auto before = DeviceFile(device.Path());
        ASSERT_TRUE(before);
        ASSERT_FALSE(before->GetLevelProgressById("1-1")) << "nothing played yet";

        // The level's update takes the back end two seconds; the host quits mid-level.
        {
            DevServerProcess slow({"--fault-slow", Api + "/levels/*=2000"}, backEnd.Path().string());
            game.Start({.apiUrl = slow.BaseUrl(), .token = token, .caFile = ""});
            ASSERT_TRUE(game.RunUntilShown(1)) << "the menu";
            ASSERT_TRUE(game.TapButton("MainPanel/PlayButton"));
            ASSERT_TRUE(game.TapButton("Panels/LevelsPanel/LevelButtons/LevelButton1"));
            ASSERT_TRUE(game.RunUntil([&] { return game.ShownScene() == 2 && HeadlessGame::Container().IsRegistered<Main::Services::IJumpService>(); }));
            game.backend->Tap({960, 600});
            game.Frames(30);
            // The host's end: the level left (a loss, saved), frames for the save, then the engine goes.
            game.game->Leave();
            game.RunUntil([&] { return !game.game->IsSaving(); }, c.secondsForTheSave);
            EXPECT_EQ(game.game->IsSaving(), !c.finishes) << "the save is on its way when the engine goes";
            game.Stop(0);
        }

        const auto after = DeviceFile(device.Path());
        ASSERT_TRUE(after) << "the device's file loads";
        for (const auto& entry : std::filesystem::directory_iterator(device.Path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "a stray file: " << entry.path();
        ASSERT_TRUE(after->GetLevelProgressById("1-1")) << "the save reached the file";
        EXPECT_EQ(after->GetLevelProgressById("1-1")->Attempts, 1);
        EXPECT_EQ(after->Lives, 2);
        EXPECT_EQ(platform::Preferences(device.Path() / "preferences.json").GetInt("NeedSync" + User), c.finishes ? 0 : 1)
            << "set until the back end has it";

        // The next start goes on, whatever the quit left, and the back end has the play after it.
        DevServerProcess healthy({}, backEnd.Path().string());
        game.Start({.apiUrl = healthy.BaseUrl(), .token = token, .caFile = ""});
        ASSERT_TRUE(game.RunUntilShown(1)) << "the menu";
        // (A back end that has seen the player open no level yet starts them afresh, as on a
        // first launch; a start that syncs goes on from the device's record.)
        if (!c.finishes) {
            EXPECT_EQ(HeadlessGame::Container().Single<Services::IRuntimeCacheService>()->PlayerProgress()->Lives, 2);
        }
        game.Stop();
        EXPECT_EQ(platform::Preferences(device.Path() / "preferences.json").GetInt("NeedSync" + User), 0);
    }
}

} // namespace
} // namespace Morvane::Tests
