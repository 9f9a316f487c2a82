#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Levels/LevelsExtensions.h"
#include "core/Services.h"
#include "core/Services/MainSceneData.h"
#include "core/Services/RuntimeCacheService.h"
#include "core/Services/ScenesService.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevices.h"
#include "progress/PlayerProgressData.h"
#include "support/SceneServiceStubs.h"

namespace Morvane::Tests {
namespace {

using Source::Scripts::Infrastructure::ICoroutineRunner;
using Source::Scripts::Infrastructure::Services;
using Source::Scripts::Services::SceneNames;
using Source::Scripts::Services::ScenesService;

constexpr double Frame = 1.0 / 60.0;

// Three scenes as the game has them, each with a routine runner and a loading screen; the menu
// registers the menu's services and a level the level's, as their boot objects do.
class ScenesServiceTest : public ::testing::Test {
protected:
    ScenesServiceTest() { Services::Container().Clear(); }
    ~ScenesServiceTest() override { Services::Container().Clear(); }

    // Registers the scenes with these background load times and shows the start-up scene.
    void Start(double menuLoadSeconds = 0, double levelLoadSeconds = 0)
    {
        auto& scenes = engine.Scenes();
        scenes.Register(0, "InitScene", [this](platform::Scene& scene) { Populate(scene); }, 0);
        scenes.Register(1, "MenuScene", [this](platform::Scene& scene) {
            Populate(scene);
            Services::Container().RegisterSingle<Source::Scripts::Menu::ILevelLoadService>(std::make_shared<MenuServicesStub>());
            Services::Container().RegisterSingle<Source::Scripts::Remote::Services::IStageRewardService>(std::make_shared<MenuServicesStub>());
        }, menuLoadSeconds);
        scenes.Register(2, "MainScene", [this](platform::Scene& scene) {
            Populate(scene);
            auto runner = std::static_pointer_cast<SceneRunner>(scene.FindRoot("Runner")->GetComponent<SceneRunner>()->shared_from_this());
            endLevels.push_back(std::make_shared<EndLevelServiceStub>());
            RegisterLevelStubs(std::make_shared<LevelServicesStub>(), endLevels.back(), runner);
        }, levelLoadSeconds);
        scenes.LoadScene(0);
        switcher = std::make_shared<ScenesService>(engine);
    }

    void Populate(platform::Scene& scene)
    {
        builtAt.push_back({scene.BuildIndex(), engine.Time().Time()});
        if (whenBuilt)
            whenBuilt(scene.BuildIndex());
        scene.CreateObject("Runner").AddComponent<SceneRunner>();
        scene.CreateObject("LoadingScreen").SetActive(false);
    }

    platform::Scene& Shown() { return *engine.Scenes().ActiveScene(); }
    SceneRunner& Runner() { return *Shown().FindRoot("Runner")->GetComponent<SceneRunner>(); }
    platform::SceneObject& LoadingScreen() { return *Shown().FindRoot("LoadingScreen"); }

    void Switch(SceneNames scene) { switcher->LoadSceneAsync(scene, Runner(), LoadingScreen().GetHandle()); }
    // Frames until only the scene asked for is loaded; false when that takes longer than the limit.
    // With pictures to decode, the frames also wait for the decoder's thread, up to 20 s of real time.
    bool FinishSwitch(SceneNames scene, double limitSeconds = 10, bool decoding = false)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (double waited = 0; waited < limitSeconds || (decoding && std::chrono::steady_clock::now() < until); waited += Frame) {
            backend.RunFrames(1, Frame);
            if (decoding)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const auto loaded = engine.Scenes().LoadedScenes();
            if (loaded.size() == 1 && loaded.front()->BuildIndex() == static_cast<int>(scene) && !switcher->IsLoading())
                return true;
        }
        return false;
    }

    struct Built {
        int buildIndex;
        double time;
    };

    // The game's content, read only by the tests that ask for its stages.
    platform::Engine engine{platform::headless::Devices(), std::make_shared<platform::ResourceStore>(MORVANE_CONTENT_DIR)};
    platform::headless::HeadlessBackend backend{engine};
    std::shared_ptr<ScenesService> switcher;
    std::vector<Built> builtAt;
    std::function<void(int buildIndex)> whenBuilt;
    std::vector<std::shared_ptr<EndLevelServiceStub>> endLevels;
};

// A quick load still waits for the shortest switch; a slow one shows as soon as it is ready,
// and the old scene goes only after the new one is shown.
TEST_F(ScenesServiceTest, ANewSceneIsShownNoSoonerThanTheShortestSwitchAndNoLaterThanItsLoad)
{
    const struct {
        double loadSeconds;
        double shownAfter;
    } cases[] = {{0.2, ScenesService::MinimumLoadingSeconds}, {3.0, 3.0}};
    for (const auto& [loadSeconds, shownAfter] : cases) {
        SCOPED_TRACE(loadSeconds);
        Services::Container().Clear();
        engine.Scenes().UnloadAll();
        builtAt.clear();
        Start(loadSeconds);
        backend.RunFrames(3, Frame);

        const double requestedAt = engine.Time().Time();
        Switch(SceneNames::MenuScene);
        EXPECT_TRUE(LoadingScreen().IsActiveSelf()) << "the loading screen shows at once";
        EXPECT_TRUE(switcher->IsLoading());
        ASSERT_TRUE(FinishSwitch(SceneNames::MenuScene));

        ASSERT_EQ(builtAt.size(), 2u);
        EXPECT_EQ(builtAt.back().buildIndex, 1);
        const double shownAt = builtAt.back().time - requestedAt;
        EXPECT_GE(shownAt, shownAfter - 1e-9);
        EXPECT_LE(shownAt, shownAfter + 3 * Frame);
        EXPECT_EQ(engine.Scenes().ActiveSceneBuildIndex(), 1);
    }
}

// A double tap on a button: the second request changes nothing, not even the services.
TEST_F(ScenesServiceTest, ARequestMadeDuringASwitchIsIgnoredWithoutCleaningUp)
{
    Start();
    Switch(SceneNames::MenuScene);
    ASSERT_TRUE(FinishSwitch(SceneNames::MenuScene));
    ASSERT_EQ(RegisteredMenuKeys(), 2);

    platform::SceneObject& firstScreen = LoadingScreen();
    Switch(SceneNames::MainScene);
    EXPECT_EQ(RegisteredMenuKeys(), 0);
    // What the menu's objects might register while the switch runs stays put.
    Services::Container().RegisterSingle<Source::Scripts::Menu::ILevelLoadService>(std::make_shared<MenuServicesStub>());
    firstScreen.SetActive(false);
    Switch(SceneNames::MenuScene);
    Switch(SceneNames::MainScene);
    EXPECT_FALSE(firstScreen.IsActiveSelf()) << "the ignored request shows no loading screen";
    EXPECT_TRUE(Services::Container().IsRegistered<Source::Scripts::Menu::ILevelLoadService>());

    ASSERT_TRUE(FinishSwitch(SceneNames::MainScene));
    ASSERT_EQ(builtAt.size(), 3u) << "one scene loaded per switch";
    EXPECT_EQ(builtAt.back().buildIndex, 2);
}

// Each switch drops the services of the scene left (the end-of-level service disposed, once),
// at the request; those of the run stay, however many switches there are.
TEST_F(ScenesServiceTest, EverySwitchDropsTheSceneServicesAndKeepsTheRunServices)
{
    Start();
    auto& services = Services::Container();
    services.RegisterSingle<Source::Scripts::Services::IScenesService>(switcher);
    Switch(SceneNames::MenuScene);
    ASSERT_TRUE(FinishSwitch(SceneNames::MenuScene));

    const struct {
        SceneNames to;
        int menuKeysAfter; // registered once the new scene is shown
        int levelKeysAfter;
    } trip[] = {
        {SceneNames::MainScene, 0, 16},
        {SceneNames::MainScene, 0, 16}, // a restart
        {SceneNames::MenuScene, 2, 0},
        {SceneNames::MainScene, 0, 16},
        {SceneNames::MenuScene, 2, 0},
    };
    std::size_t disposedLevels = 0;
    for (const auto& [to, menuKeysAfter, levelKeysAfter] : trip) {
        SCOPED_TRACE(static_cast<int>(to));
        const bool leavesLevel = engine.Scenes().ActiveSceneBuildIndex() == 2;
        Switch(to);
        EXPECT_EQ(RegisteredMenuKeys(), 0) << "dropped at the request";
        EXPECT_EQ(RegisteredLevelKeys(), 0) << "dropped at the request";
        if (leavesLevel) {
            ++disposedLevels;
            EXPECT_EQ(endLevels[disposedLevels - 1]->disposals, 1);
        }
        ASSERT_TRUE(FinishSwitch(to));
        EXPECT_EQ(RegisteredMenuKeys(), menuKeysAfter);
        EXPECT_EQ(RegisteredLevelKeys(), levelKeysAfter);
        EXPECT_TRUE(services.IsRegistered<Source::Scripts::Services::IScenesService>());
    }
    for (const auto& endLevel : endLevels)
        EXPECT_LE(endLevel->disposals, 1);
}

// A switch whose runner is destroyed before it ends (its scene torn down some other way) must
// not leave every later request ignored; a switch without a loading screen is fine.
TEST_F(ScenesServiceTest, ASwitchCutShortByItsRunnerLeavesTheSwitcherFree)
{
    Start();
    switcher->LoadSceneAsync(SceneNames::MenuScene, Runner(), {});
    EXPECT_TRUE(switcher->IsLoading());
    Runner().Owner().Destroy();
    backend.RunFrames(1, Frame);
    EXPECT_FALSE(switcher->IsLoading());

    engine.Scenes().ActiveScene()->CreateObject("Runner").AddComponent<SceneRunner>();
    switcher->LoadSceneAsync(SceneNames::MenuScene, *engine.Scenes().ActiveScene()->Roots().back()->GetComponent<SceneRunner>(), {});
    EXPECT_TRUE(FinishSwitch(SceneNames::MenuScene));
}

} // namespace
// A scene's backdrops are decoded while the loading screen shows, so the scene has them from its
// first frame; the scene left lets its own go: a level holds its stage's, the menu its backdrop
// and the level list's of the stage played last, and nothing holds another stage's.
TEST_F(ScenesServiceTest, AScenesBackdropsAreDecodedBeforeItShowsAndLetGoWhenItIsLeft)
{
    using Source::Scripts::Main::Levels::LevelsExtensions;
    engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
    LevelsExtensions::UseContent(engine.SharedResources());
    auto cache = std::make_shared<Source::Scripts::Services::RuntimeCacheService>(
        Source::Scripts::Progress::PlayerProgressData::New("player-1", "0000", "Игрок"), Source::Scripts::Services::GameMode::Default);
    const auto city = LevelsExtensions::GetStageById("stage-1");
    const auto park = LevelsExtensions::GetStageById("stage-2");
    ASSERT_TRUE(city && park && !park->LevelData->empty());
    auto levelPictures = [](const Source::Scripts::Configs::StageData& stage) {
        std::vector<std::shared_ptr<platform::Sprite>> pictures{stage.StartBackgroundSprite, stage.EndBackgroundSprite, stage.LevelsBackground};
        pictures.insert(pictures.end(), stage.BackgroundSpritesLoop.begin(), stage.BackgroundSpritesLoop.end());
        return pictures;
    };
    auto held = [](const std::vector<std::shared_ptr<platform::Sprite>>& pictures) {
        return std::count_if(pictures.begin(), pictures.end(), [](const auto& sprite) { return sprite && sprite->GetTexture(); });
    };
    Start();
    Services::Container().RegisterSingle<Source::Scripts::Services::IRuntimeCacheService>(cache);
    cache->SetMainSceneData(Source::Scripts::Services::MainSceneData::ForLevel(park->LevelData->front(), *park));
    std::ptrdiff_t heldAtBuild = -1;
    whenBuilt = [&](int buildIndex) {
        if (buildIndex == static_cast<int>(SceneNames::MainScene))
            heldAtBuild = held(levelPictures(*park));
    };
    backend.RunFrames(3, Frame);

    Switch(SceneNames::MainScene);
    ASSERT_TRUE(FinishSwitch(SceneNames::MainScene, 10, true));
    const auto parkPictures = static_cast<std::ptrdiff_t>(levelPictures(*park).size());
    EXPECT_EQ(heldAtBuild, parkPictures) << "decoded before the level was built";
    EXPECT_EQ(held(levelPictures(*park)), parkPictures);
    EXPECT_EQ(held(city->BackgroundSpritesLoop), 0) << "another stage's";

    Switch(SceneNames::MenuScene);
    ASSERT_TRUE(FinishSwitch(SceneNames::MenuScene, 10, true));
    EXPECT_EQ(held(park->BackgroundSpritesLoop), 0) << "let go with the level";
    EXPECT_FALSE(park->StartBackgroundSprite->GetTexture());
    EXPECT_TRUE(city->StartBackgroundSprite->GetTexture()) << "the menu's backdrop";
    EXPECT_TRUE(city->LevelsBackground->GetTexture()) << "the level list's, of the first stage when none was played";
}

} // namespace Morvane::Tests
