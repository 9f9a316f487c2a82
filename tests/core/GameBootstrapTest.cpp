/*
 * Runs the whole start-up in a headless game and checks where it ends: in the menu, on the retry
 * panel, or quitting. The back end is either a development server process or an address that does
 * not answer, and the player is given by a token. Services are registered in one static container
 * shared by all tests, so it is cleared before each run and after each test. The registration of
 * IRuntimeCacheService serves as the sign that loading the progress is over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/AssetsProviding/IAssetsProvider.h"
#include "core/GameBootstrap.h"
#include "core/LoadingScreen.h"
#include "core/Services/IRuntimeCacheService.h"
#include "core/Services/ScenesService.h"
#include "gameplay/Bonuses/IPromoCodesService.h"
#include "gameplay/GameFactory/IGameFactory.h"
#include "gameplay/Services/IBalanceService.h"
#include "gameplay/Services/IHealthService.h"
#include "gameplay/Services/IInputService.h"
#include "gameplay/Services/IMusicService.h"
#include "gameplay/Services/ISoundService.h"
#include "platform/Animator.h"
#include "platform/headless/LogCapture.h"
#include "progress/ISaveLoadService.h"
#include "progress/LocalSaveLoadService.h"
#include "remote/IAuthorizationService.h"
#include "remote/IRemoteDataProvider.h"
#include "screens/Menu/ILeaderboardService.h"
#include "screens/Scenes/InitSceneLayout.h"
#include "support/AwaitTask.h"
#include "support/DevServerProcess.h"
#include "support/HeadlessGame.h"

namespace Morvane::Tests {
namespace {

using namespace Source::Scripts;
using Infrastructure::Services;

// Nothing listens on the discard port of this machine: a back end that cannot be reached.
const std::string Offline = "http://127.0.0.1:9";

// The services that live for the whole run, all registered once the start-up is done.
int RunServicesRegistered()
{
    // Each IsRegistered result counts as 0 or 1, so the sum over the fourteen services is 14 when
    // the set is complete. A service added to the start-up must be added here and to the expected
    // totals.
    const auto& s = Services::Container();
    return s.IsRegistered<Infrastructure::AssetsProviding::IAssetsProvider>() + s.IsRegistered<Remote::IAuthorizationService>() +
        s.IsRegistered<Remote::IRemoteDataProvider>() + s.IsRegistered<Progress::ISaveLoadService>() +
        s.IsRegistered<Source::Scripts::Services::IScenesService>() + s.IsRegistered<Source::Scripts::Services::IInputService>() +
        s.IsRegistered<Menu::ILeaderboardService>() + s.IsRegistered<Source::Scripts::Services::IRuntimeCacheService>() +
        s.IsRegistered<Main::Services::IBalanceService>() + s.IsRegistered<Source::Scripts::Services::IHealthService>() +
        s.IsRegistered<Main::Bonuses::IPromoCodesService>() + s.IsRegistered<Infrastructure::GameFactory::IGameFactory>() +
        s.IsRegistered<Source::Scripts::Services::IMusicService>() + s.IsRegistered<Source::Scripts::Services::ISoundService>();
}

class GameBootstrapTest : public ::testing::Test {
protected:
    // Empties the shared container so that the next test does not find these services. The body
    // runs before the members are destroyed, so the services are released while the game and its
    // folder still exist.
    ~GameBootstrapTest() override { Services::Container().Clear(); }

    // Declared before the game, which is built on its path. Members are destroyed in reverse
    // order, so the folder outlives the game.
    TempFolder folder;
    HeadlessGame game{folder.Path()};
};

// The start-up's paths to the menu, and the one that quits at once.
TEST_F(GameBootstrapTest, TheStartUpLoadsTheProgressWithRetriesAndGoesToTheMenu)
{
    DevServerProcess server;
    const struct {
        const char* name;
        bool online;
        bool token;
        std::optional<std::int32_t> localBalance; // a file left by an earlier run
        // How often the player has to tap retry before the run goes on. With neither a back end
        // nor a local file, the third tap leads to a fresh record under the id "0000".
        int retryPanels;
        std::string userId;       // of the record the run goes on with
        std::int32_t balance;
    } cases[] = {
        {"online", true, true, std::nullopt, 0, "player-1", 0},
        {"offline with a local file", false, true, 42, 0, "player-1", 42},
        {"offline on a first start", false, true, std::nullopt, 3, "0000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop below ends when the cache service is registered. One left over from the
        // previous case would end it at once.
        Services::Container().Clear();
        TempFolder data;
        HeadlessGame run(data.Path());
        if (c.localBalance) {
            // Puts a saved record where the run will look for it: the same data folder, with the
            // user's id in the name, here "PlayerDataplayer-1" with a balance of 42. The save is
            // awaited, so the file is there before Start.
            auto record = Progress::PlayerProgressData::New(c.userId, "0000", std::nullopt);
            record->WithBalance(*c.localBalance);
            Progress::LocalSaveLoadService file("PlayerData" + c.userId, data.Path());
            platform::MainThreadDispatcher dispatcher;
            Await(file.SaveProgress(record), dispatcher);
        }
        run.Start({.apiUrl = c.online ? server.BaseUrl() : Offline, .token = server.TokenFor("player-1"), .caFile = ""});

        int retryPanels = 0;
        // Negative means that no panel has been seen yet. The first panel has no earlier one to be
        // measured against, so three panels give two intervals.
        double shownAt = -1;
        while (!Services::Container().IsRegistered<Source::Scripts::Services::IRuntimeCacheService>()) {
            // Waits for whichever comes first, another panel or the end of loading. The check
            // after it leaves the loop when loading finished without a panel.
            ASSERT_TRUE(run.RunUntil([&] { return run.IsShown("RetryPanel") || Services::Container().IsRegistered<Source::Scripts::Services::IRuntimeCacheService>(); }))
                << "the start-up stalled";
            if (!run.IsShown("RetryPanel"))
                break;
            ++retryPanels;
            // The character stands still and the text is gone while the panel waits.
            EXPECT_EQ(run.FindComponent<platform::Animator>("LoadingScreen/Character")->Speed(), 0);
            EXPECT_FALSE(run.IsShown("LoadingScreen/Text"));
            const double now = run.engine->Time().UnscaledTime();
            if (shownAt >= 0) {
                EXPECT_GE(now - shownAt, 2.0) << "a second before the panel and one after the tap";
            }
            shownAt = now;
            // Lets frames pass without a tap, to show that the panel does not close by itself.
            run.Frames(30);
            ASSERT_TRUE(run.IsShown("RetryPanel")) << "there is no time-out";
            ASSERT_TRUE(run.TapButton("RetryPanel/RetryButton"));
            EXPECT_FALSE(run.IsShown("RetryPanel"));
            EXPECT_EQ(run.FindComponent<platform::Animator>("LoadingScreen/Character")->Speed(), 1);
            EXPECT_TRUE(run.IsShown("LoadingScreen/Text"));
        }
        EXPECT_EQ(retryPanels, c.retryPanels);
        // The menu is asked for right after the registrations.
        EXPECT_EQ(RunServicesRegistered(), 14);
        // IsLoading is asked of the concrete class, so this relies on ScenesService being what is
        // registered under IScenesService.
        EXPECT_TRUE(std::static_pointer_cast<Source::Scripts::Services::ScenesService>(Services::Container().Single<Source::Scripts::Services::IScenesService>())->IsLoading());
        const auto& progress = Services::Container().Single<Source::Scripts::Services::IRuntimeCacheService>()->PlayerProgress();
        EXPECT_EQ(progress->UserId, c.userId);
        EXPECT_EQ(progress->Balance, c.balance);
        EXPECT_TRUE(run.RunUntilShown(1)) << "the menu is shown";
        // Counted again once the menu is up, since entering it must not drop any of the services.
        EXPECT_EQ(RunServicesRegistered(), 14);
    }
}

// A development back end over https, whose certificate only the host's extra authority vouches
// for: the start-up's client trusts it, and only it.
TEST_F(GameBootstrapTest, AnHttpsBackEndIsReachedThroughTheHostsCertificateAuthority)
{
    const std::string certificates = DevCertificateFolder();
    DevServerProcess server({"--tls-cert", certificates + "/cert.pem", "--tls-key", certificates + "/key.pem"});
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix. It makes sure the server really took the certificate, as otherwise both cases would
    // run over plain http.
    ASSERT_EQ(server.BaseUrl().rfind("https://", 0), 0u);
    // Both cases use the same server and the same token. Only the authority file differs, so it
    // alone decides the outcome.
    const struct {
        const char* name;
        std::string caFile;
        bool reached;
    } cases[] = {
        {"with the development authority", certificates + "/cert.pem", true},
        {"without it", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Services::Container().Clear();
        TempFolder data;
        HeadlessGame run(data.Path());
        run.Start({.apiUrl = server.BaseUrl(), .token = server.TokenFor("player-1"), .caFile = c.caFile});
        // Stops at either outcome, so the failing case does not have to wait for a time limit. No
        // button is tapped, which is why the result is that of a single try.
        ASSERT_TRUE(run.RunUntil([&] { return run.IsShown("RetryPanel") || run.ShownScene() == 1; }));
        EXPECT_EQ(run.ShownScene() == 1, c.reached) << "the menu after one try";
        EXPECT_EQ(run.IsShown("RetryPanel"), !c.reached);
        if (c.reached) {
            // Reaching the menu is not proof enough, because a run with a local file gets there
            // offline too. The load status tells that the progress was really loaded.
            EXPECT_EQ(Services::Container().Single<Progress::ISaveLoadService>()->GetLoadStatus(), Progress::LoadStatus::Successful);
        }
    }
}

TEST_F(GameBootstrapTest, WithoutAUserIdTheGameSaysSoAndQuits)
{
    platform::LogCapture log;
    // Without a token there is no user id to go on with, so the start-up ends within two frames
    // instead of offering a retry.
    game.Start({.apiUrl = Offline, .token = std::nullopt, .caFile = ""});
    game.Frames(2);
    EXPECT_TRUE(log.Contains("FATAL: can't get userId"));
    EXPECT_TRUE(game.system->QuitRequested());
}

// Placed in another scene than the start-up scene, the boot object leaves the run alone.
TEST_F(GameBootstrapTest, TheBootObjectInAnotherSceneDoesNothing)
{
    // Built by hand instead of through HeadlessGame, so that the start-up scene's layout can be
    // registered under build index 1.
    platform::Engine engine{platform::headless::Devices(), GameContent()};
    platform::headless::HeadlessBackend backend{engine};
    auto preferences = std::make_shared<platform::Preferences>(folder.Path() / "preferences.json");
    engine.Scenes().Register(1, "MenuScene",
        [preferences](platform::Scene& scene) { Scenes::LayOutInitScene(scene, {.ExtraCaFile = "", .Preferences = preferences}); });
    Services::Container().Clear();
    // A null service still counts as registered, so it serves as a marker. If the boot object
    // cleared the container the marker would be gone, and if it registered its services the count
    // would rise above 1.
    Services::Container().RegisterSingle<Menu::ILeaderboardService>(nullptr);
    engine.Scenes().LoadScene(1);
    backend.RunFrames(120);
    EXPECT_TRUE(Services::Container().IsRegistered<Menu::ILeaderboardService>()) << "the container was not cleared";
    EXPECT_EQ(RunServicesRegistered(), 1) << "nothing was registered";
    EXPECT_FALSE(engine.Scenes().ActiveScene()->FindRoot("RetryPanel")->IsActiveSelf());
    EXPECT_EQ(engine.Scenes().ActiveSceneBuildIndex(), 1);
}

} // namespace
} // namespace Morvane::Tests
