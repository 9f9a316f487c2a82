/*
 * Plays the end of a level through the real end-of-level service, health service and progress
 * writer, and checks what the player then sees and can press. A test calls Play(), which builds
 * the progress, the services, the writer and the screens in that order, runs a frame and raises
 * the level's start; the test then sets the run's coins and ends the level. The writer updates the
 * progress, the opener waits two seconds, and the panel shows the result. Time moves only through
 * Seconds(), and scene changes are recorded instead of carried out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AssetsProviding/AssetsProvider.h"
#include "core/Levels/LevelsExtensions.h"
#include "core/Services/IScenesService.h"
#include "core/Services/RuntimeCacheService.h"
#include "gameplay/Levels/EndLevelService.h"
#include "gameplay/Levels/LevelMapDefinition.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "gameplay/Services/BalanceService.h"
#include "gameplay/Services/HealthService.h"
#include "gameplay/Services/MusicService.h"
#include "gameplay/Services/SoundService.h"
#include "platform/headless/LogCapture.h"
#include "progress/LocalSaveLoadService.h"
#include "progress/ProgressWriteService.h"
#include "screens/Main/UI/EndLevelPanel.h"
#include "screens/Main/UI/EndLevelPanelOpener.h"
#include "screens/Main/UI/MainSceneButtons.h"
#include "screens/Menu/TargetSlider.h"
#include "screens/Panels/EndingPanel.h"
#include "screens/Panels/InfoPanel.h"
#include "screens/Panels/MainScenePanelsHub.h"
#include "screens/Panels/PausePanel.h"
#include "support/SceneServiceStubs.h"
#include "support/TempFolder.h"
#include "tests/screens/ScreenLayouts.h"

namespace Morvane::Tests {
namespace {

using namespace Source::Scripts;
using Main::Levels::LevelsExtensions;
using Progress::LevelProgressData;
using Progress::PlayerProgressData;

// Keeps the requested scenes in order and loads nothing, so the level's screen stays in place and
// one test can press several buttons that would each leave it.
class RecordingScenes final : public Services::IScenesService {
public:
    std::vector<Services::SceneNames> requests;
    void LoadSceneAsync(Services::SceneNames sceneName, Infrastructure::ICoroutineRunner&, platform::Handle<platform::SceneObject>) override
    {
        requests.push_back(sceneName);
    }
};

// The coins of the run as a plain number: the tests set it directly before ending the level
// instead of collecting coins one by one.
class CountedCoins final : public Main::Services::ICoinsCollectService {
public:
    std::int32_t coins = 0;
    std::int32_t CollectedCoinsAmount() const override { return coins; }
    void CollectCoins(std::int32_t amount) override { coins += amount; }
};

// A level scene's end: the real end-of-level service and progress writer over two stages of two
// levels (ten coins each), and the end-of-level screen, the ending panel and the level's buttons
// as the level scene lays them out. The level is started; each test ends it.
class EndLevelScreenTest : public ScreenLayouts {
protected:
    // Builds stage s1 with levels l1 and l2 and stage s2 with l3 and l4. Ten coins a level make 20
    // a stage, the total behind the bar shares that the tests expect.
    EndLevelScreenTest()
    {
        auto stages = std::make_shared<platform::ResourceStore>();
        int order = 0;
        for (const auto& [stageId, levels] : {std::pair{"s1", std::vector<std::string>{"l1", "l2"}}, std::pair{"s2", std::vector<std::string>{"l3", "l4"}}}) {
            auto stage = std::make_shared<Configs::StageData>();
            stage->Id = stageId;
            for (const auto& id : levels) {
                auto level = std::make_shared<Configs::LevelData>();
                level->Id = id;
                level->Map = "Maps/" + id;
                auto map = std::make_shared<Main::Levels::LevelMapDefinition>();
                // Only the number of coins matters to these tests; the positions just spread them
                // along a row.
                for (int i = 0; i < 10; ++i) {
                    Main::Levels::MapObject coin;
                    coin.Kind = Main::Levels::MapObjectKind::Coin;
                    coin.Position = {static_cast<float>(i), 1};
                    map->Objects.push_back(coin);
                }
                // The map is kept under the same name that the level's data refers to, such as
                // "Maps/l1", so looking up the level's map finds this one and no file is needed.
                Main::Levels::LevelMapLoader::Keep(engine.Resources(), level->Map, map);
                stage->LevelData->push_back(level);
            }
            // The records are numbered from 1 in the order of the list, which makes s1
            // "Configs/Stages/1" and s2 "Configs/Stages/2". That order also makes l4 the last
            // level of the game.
            store(stages, std::to_string(++order), stage);
        }
        LevelsExtensions::UseContent(stages);
    }
    // The content is handed over through a call on LevelsExtensions, not through an object of the
    // fixture, so it has to be taken back here or the next test would start with these stages.
    ~EndLevelScreenTest() override { LevelsExtensions::UseContent(nullptr); }

    static void store(const std::shared_ptr<platform::ResourceStore>& stages, const std::string& name, std::shared_ptr<Configs::StageData> stage)
    {
        stages->AddRecord("Configs/Stages/" + name, std::move(stage));
    }

    // A progress entry of a level passed earlier, with one attempt used. The With calls change the
    // entry in place, so the result of the chain can be dropped and the entry itself returned.
    static std::shared_ptr<LevelProgressData> Passed(const std::string& levelId, const std::string& stageId, std::int32_t coins)
    {
        auto entry = LevelProgressData::New(levelId, stageId);
        entry->WithAttemptsUsed(1)->WithCoinsCollected(coins)->WithPassed(true);
        return entry;
    }

    // The run's state and the level being played; then the level scene's services and screens.
    void Play(const std::string& levelId, const std::string& stageId, std::int32_t lives, std::vector<std::shared_ptr<LevelProgressData>> levels,
        Source::Scripts::SharedArray<std::string> completedStages = nullptr)
    {
        // Each call starts from new progress, so one test can play several cases in a row without
        // the lives or passes of one reaching the next.
        progress = PlayerProgressData::New("player-1", "", "");
        progress->WithLives(lives)->WithLevelsProgress(MakeArray(std::move(levels)))->WithCompletedStages(std::move(completedStages));
        runtimeCache = std::make_shared<Services::RuntimeCacheService>(progress, Services::GameMode::Default);
        runtimeCache->SetCurrentLevelId(levelId);
        runtimeCache->SetCurrentStageId(stageId);
        auto& services = Container();
        services.RegisterSingle<Services::IRuntimeCacheService>(runtimeCache);
        health = services.RegisterSingle<Services::IHealthService>(std::make_shared<Services::HealthService>(runtimeCache, clock));
        auto balance = std::make_shared<Main::Services::BalanceService>(runtimeCache);
        services.RegisterSingle<Services::IScenesService>(scenes);
        auto assets = std::make_shared<Infrastructure::AssetsProviding::AssetsProvider>(engine.SharedResources());

        platform::SceneObject& runnerObject = Object("MainSceneBootStrap");
        // The end-of-level service takes a shared pointer to its runner, while AddComponent gives
        // a reference, so the pointer is taken from the component itself.
        auto runner = std::static_pointer_cast<SceneRunner>(runnerObject.AddComponent<SceneRunner>().shared_from_this());
        RegisterLevelStubs(level, nullptr, runner);
        // The level stubs bring their own end-of-level and coins services. Both are taken out so
        // that the counted coins and the real end-of-level service can be registered under the
        // same interfaces.
        Container().Unregister<Main::Services::IEndLevelService>();
        Container().Unregister<Main::Services::ICoinsCollectService>();
        services.RegisterSingle<Main::Services::ICoinsCollectService>(coins);
        endLevel = std::make_shared<Main::Services::EndLevelService>(Main::Services::EndLevelService::Parameters{
            .HealthService = health,
            .TriggerService = level,
            .SoundService = std::make_shared<Services::SoundService>(assets, engine),
            .MusicService = std::make_shared<Services::MusicService>(assets, engine),
            .CoroutineRunner = runner,
            .RuntimeCacheService = runtimeCache,
            .StartLevelService = level,
            .Attempts = 3,
        });
        services.RegisterSingle<Main::Services::IEndLevelService>(endLevel);
        // The writer works on the same runtime cache, health and coins objects as the rest of the
        // scene, so what it writes at the level's end is what the screen and its buttons read
        // afterwards.
        writer = std::make_shared<Progress::ProgressWriteService>(Progress::ProgressWriteService::Parameters{
            .EndLevelService = endLevel,
            .SaveLoadService = std::make_shared<Progress::LocalSaveLoadService>("PlayerData", saves.Path()),
            .RuntimeCacheService = runtimeCache,
            .BalanceService = balance,
            .HealthService = health,
            .CoinsCollectService = coins,
            .Resources = engine.SharedResources(),
            .Clock = clock,
        });
        LayOutScreens();
        // The components need a frame to start before the level's start is raised; only then is
        // the level ready to be won or lost.
        Frames(1);
        level->LevelStarted().Raise();
    }

    // Lays out the panels before the hub, and the hub before the opener and the buttons, because
    // each of these takes pointers to the ones before it. The end-of-level and ending panels start
    // hidden, so a test that finds one shown knows that it was opened.
    void LayOutScreens()
    {
        platform::SceneObject& panels = Object("Panels");
        platform::SceneObject& endRoot = Object("EndLevelPanel", &panels, false);
        background = &Add<platform::Image>("Background", {0, 0, 1920, 1080}, &endRoot);
        title = &Add<platform::TextLabel>("Title", {700, 100, 500, 80}, &endRoot);
        runCoins = &Add<platform::TextLabel>("RunCoins", {700, 200, 500, 80}, &endRoot);
        levelCoins = &Add<platform::TextLabel>("LevelCoins", {700, 300, 500, 80}, &endRoot);
        attempts = &Add<platform::TextLabel>("Attempts", {700, 400, 500, 80}, &endRoot);
        mainFill = &Add<platform::Slider>("Main", {400, 500, 1000, 40}, &endRoot);
        targetFill = &Add<platform::Slider>("Target", {400, 550, 1000, 10}, &endRoot);
        barText = &Add<platform::TextLabel>("Value", {1450, 500, 200, 60}, &endRoot);
        auto& bar = endRoot.AddComponent<Menu::TargetSlider>(Menu::TargetSlider::Parts{.MainFill = mainFill, .TargetFill = targetFill, .ValueText = barText});
        restart = &Add<platform::Button>("Restart", {400, 800, 300, 120}, &endRoot);
        next = &Add<platform::Button>("Next", {800, 800, 300, 120}, &endRoot);
        menu = &Add<platform::Button>("Menu", {1200, 800, 300, 120}, &endRoot);
        endPanel = &endRoot.AddComponent<Main::UI::EndLevelPanel>(Main::UI::EndLevelPanel::Parts{.Background = background,
            .Title = title, .WinTitle = "Passed", .LossTitle = "Not passed",
            .CoinsCollected = runCoins, .CoinsCollectedOnLevel = levelCoins, .AttemptsCount = attempts, .TargetSlider = &bar, .SliderFillTime = 1});

        platform::SceneObject& endingRoot = Object("EndingPanel", &panels, false);
        endingClose = &Add<platform::Button>("Close", {800, 950, 300, 100}, &endingRoot);
        ending = &endingRoot.AddComponent<Panels::EndingPanel>(Panels::EndingPanel::Parts{
            .GooglePlayButton = &Add<platform::Button>("GooglePlay", {500, 300, 300, 100}, &endingRoot),
            .AppStoreButton = &Add<platform::Button>("AppStore", {900, 300, 300, 100}, &endingRoot),
            .TelegramButton = &Add<platform::Button>("Telegram", {1300, 300, 300, 100}, &endingRoot)});
        pause = &Object("PausePanel", &panels, false).AddComponent<Panels::PausePanel>();
        hub = &Object("PanelsHub", &panels).AddComponent<Panels::MainScenePanelsHub>(Panels::MainScenePanelsHub::Parts{
            .EndLevelPanel = endPanel, .InfoPanel = &BuildInfoPanel(1), .PausePanel = pause, .EndingPanel = ending});
        loading = &Object("LoadingScreen", nullptr, false);
        // The two-second delay is what the waits in the tests are measured against: 1.9 s is still
        // too early, 2.1 s is just past it.
        Object("Opener").AddComponent<Main::UI::EndLevelPanelOpener>(Main::UI::EndLevelPanelOpener::Parts{.PanelsHub = hub, .EndLevelPanel = endPanel, .EndLevelPanelOpenDelay = 2});
        // The restart list holds a null entry beside the real button, so every test here also runs
        // the component over an empty slot.
        Object("MainSceneButtons").AddComponent<Main::UI::MainSceneButtons>(Main::UI::MainSceneButtons::Parts{
            .LoadingScreen = loading,
            .MainScenePanelsHub = hub,
            .InfoPanelOpenButtons = {},
            .InfoPanelCloseButtons = {},
            .PausePanelOpenButtons = {},
            .PausePanelCloseButtons = {},
            .BackToMenuButtons = {menu},
            .RestartButtons = {restart, nullptr},
            .NextLevelButtons = {next},
            .EndingPanelCloseButtons = {endingClose},
        });
    }

    // Adding 0.5 rounds to the nearest frame before the cast cuts off the fraction: 1.9 s gives
    // 114 frames, even if the product lands just below a whole number.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    std::shared_ptr<LevelServicesStub> level = std::make_shared<LevelServicesStub>();
    std::shared_ptr<CountedCoins> coins = std::make_shared<CountedCoins>();
    std::shared_ptr<RecordingScenes> scenes = std::make_shared<RecordingScenes>();
    std::shared_ptr<Services::IHealthService> health;
    std::shared_ptr<Main::Services::EndLevelService> endLevel;
    std::shared_ptr<Progress::ProgressWriteService> writer;
    // The save service writes here. Play() never reads an earlier save back; it makes the progress
    // anew.
    TempFolder saves;

    // Set by LayOutScreens() and null until then; after another Play() they point at the newest
    // screens.
    platform::Image* background = nullptr;
    platform::TextLabel* title = nullptr;
    platform::TextLabel* runCoins = nullptr;
    platform::TextLabel* levelCoins = nullptr;
    platform::TextLabel* attempts = nullptr;
    platform::Slider* mainFill = nullptr;
    platform::Slider* targetFill = nullptr;
    platform::TextLabel* barText = nullptr;
    platform::Button* restart = nullptr;
    platform::Button* next = nullptr;
    platform::Button* menu = nullptr;
    platform::Button* endingClose = nullptr;
    Main::UI::EndLevelPanel* endPanel = nullptr;
    Panels::EndingPanel* ending = nullptr;
    Panels::PausePanel* pause = nullptr;
    Panels::MainScenePanelsHub* hub = nullptr;
    platform::SceneObject* loading = nullptr;
};

// The screen opens two seconds after the end, says whether the level was passed, shows what the
// end wrote (a win's coins counted up from 0), and the buttons follow the lives and the passes
// the end left.
TEST_F(EndLevelScreenTest, TheScreenAndItsButtonsFollowWhatTheLevelsEndLeft)
{
    // The shares are out of the stage's 20 coins: 3/20 = 0.15, 6/20 = 0.3, 8/20 = 0.4 and (10 +
    // 9)/20 = 0.95. A level keeps its best result, so a loss with 2 coins after a pass with 6
    // still reads 6/10, while its attempts go from 1 to 2. Losing the last life locks restart.
    // Next is locked until the level is passed and is hidden on the last level of a stage.
    const struct {
        const char* name;
        std::string levelId, stageId;
        std::int32_t lives;
        std::vector<std::shared_ptr<LevelProgressData>> levels;
        bool win;
        std::int32_t runCoins;
        std::string levelCoins, attempts;
        bool restartPressable, nextShown, nextPressable;
        float barShare; // the stage's coins collected, once the bar has filled
    } cases[] = {
        {"a loss with the last life", "l1", "s1", 1, {}, false, 3, "3/10", "1", false, true, false, 0.15f},
        {"a loss of a level passed before", "l1", "s1", 2, {Passed("l1", "s1", 6)}, false, 2, "6/10", "2", true, true, true, 0.3f},
        {"a first win", "l1", "s1", 3, {}, true, 8, "8/10", "1", true, true, true, 0.4f},
        {"a win on the last level of a stage", "l2", "s1", 3, {Passed("l1", "s1", 10)}, true, 9, "9/10", "1", true, false, false, 0.95f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The services of the case before have to go before Play() registers the same interfaces
        // again.
        Container().Clear();
        scenes->requests.clear();
        Play(c.levelId, c.stageId, c.lives, c.levels);
        // Set after Play() and before the end, because the number is saved when the level ends;
        // the coins object is shared by all cases and would otherwise keep the last one's value.
        coins->coins = c.runCoins;
        if (c.win)
            endLevel->WinLevel();
        else
            endLevel->LoseLevel();
        EXPECT_EQ(restart->Interactable(), c.restartPressable) << "set at the end, before the screen opens";

        Seconds(1.9);
        EXPECT_FALSE(Shown(*endPanel));
        Seconds(0.2);
        ASSERT_TRUE(Shown(*endPanel));
        EXPECT_EQ(title->Text(), c.win ? "Passed" : "Not passed");
        // At about 0.1 s after the opening a win's counter still stands at 0, while a loss shows
        // its coins at once.
        EXPECT_EQ(runCoins->Text(), "+" + std::to_string(c.win ? 0 : c.runCoins));
        EXPECT_EQ(levelCoins->Text(), c.levelCoins);
        EXPECT_EQ(attempts->Text(), c.attempts);
        EXPECT_EQ(restart->Interactable(), c.restartPressable);
        EXPECT_EQ(next->Owner().IsActiveSelf(), c.nextShown);
        if (c.nextShown) {
            EXPECT_EQ(next->Interactable(), c.nextPressable);
        }
        EXPECT_FALSE(Shown(*ending));

        // The bar fills from empty to the stage's share in a second, its marker at the pass share.
        EXPECT_LT(mainFill->Value(), c.barShare);
        EXPECT_FLOAT_EQ(targetFill->Value(), 0.8f);
        if (c.win) {
            Seconds(0.5);
            // The label reads like "+4", so the sign is cut off before the number is parsed.
            const int halfway = std::stoi(runCoins->Text().substr(1));
            EXPECT_GT(halfway, 0);
            EXPECT_LT(halfway, c.runCoins);
            // Together with the half second above this makes 1.1 s, past the one-second fill, so
            // the counter and the bar must have reached their final values. A loss waits the same
            // time in one go.
            Seconds(0.6);
        } else {
            Seconds(1.1);
        }
        EXPECT_EQ(runCoins->Text(), "+" + std::to_string(c.runCoins));
        EXPECT_FLOAT_EQ(mainFill->Value(), c.barShare);
        EXPECT_FLOAT_EQ(targetFill->Value(), 0.8f);
        EXPECT_EQ(scenes->requests.size(), 0u);
    }
}

TEST_F(EndLevelScreenTest, RestartAndNextLevelHandTheirLevelToTheNextSceneAndMenuGoesBack)
{
    // No scene is really left, so all three buttons can be pressed on the same open screen.
    Play("l1", "s1", 3, {});
    endLevel->WinLevel();
    Seconds(2.1);
    Tap(*next);
    Tap(*restart);
    Tap(*menu);
    EXPECT_EQ(scenes->requests,
        (std::vector{Services::SceneNames::MainScene, Services::SceneNames::MainScene, Services::SceneNames::MenuScene}));
    // The level of the last level request: the restart's.
    EXPECT_EQ(runtimeCache->MainSceneData()->LevelData->Id, "l1");
}

// The last level of the game, completing its stage: the ending panel opens over the screen,
// once; a stage already rewarded, or the level left before its end, opens nothing of it.
TEST_F(EndLevelScreenTest, TheEndingPanelFollowsTheLastLevelOfTheGameOnlyWhenItCompletesTheStage)
{
    const struct {
        const char* name;
        Source::Scripts::SharedArray<std::string> completedStages;
        bool leaveInstead;
        bool screen, endingPanel;
    } cases[] = {
        {"the stage completed now", nullptr, false, true, true},
        {"the stage rewarded before", MakeArray<std::string>({"s2"}), false, true, false},
        {"the level left before its end", nullptr, true, false, false},
    };
    // (Leaving after the end, during the delay, is the test below.)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Container().Clear();
        Play("l4", "s2", 3, {Passed("l3", "s2", 10)}, c.completedStages);
        // With the 10 coins of l3 this gives stage s2 18 of 20, or 0.9, above the 0.8 at which the
        // bar's marker stands.
        coins->coins = 8;
        if (c.leaveInstead)
            Container().Unregister<Main::Services::IEndLevelService>();
        else
            endLevel->WinLevel();
        Seconds(2.1);
        EXPECT_EQ(Shown(*endPanel), c.screen);
        EXPECT_EQ(Shown(*ending), c.endingPanel);
        if (!c.endingPanel)
            continue;
        Tap(*endingClose);
        EXPECT_FALSE(Shown(*ending)) << "its close button closes it";
        EXPECT_TRUE(Shown(*endPanel)) << "and only it";
        endLevel->WinLevel();
        // Longer than the opening delay, so a second ending would have had time to show the panel
        // again.
        Seconds(2.5);
        EXPECT_FALSE(Shown(*ending)) << "a level ends once";
    }
}

// A win, then the scene switch of "В меню" from the pause panel within the delay: the switch
// takes the level's services away first, and the screen no longer opens (under the loading
// screen) nor looks for them.
TEST_F(EndLevelScreenTest, TheScreenDoesNotOpenOnceItsSceneIsBeingLeft)
{
    platform::LogCapture log;
    Play("l1", "s1", 3, {});
    endLevel->WinLevel();
    // Half of the two-second delay: the opening is already pending when the services go. The 1.5 s
    // below carry the time past the moment at which it would have opened.
    Seconds(1);
    Container().Unregister<Main::Services::IEndLevelService>();
    Container().Unregister<Infrastructure::ICoroutineRunner>();
    Seconds(1.5);
    EXPECT_FALSE(Shown(*endPanel));
    EXPECT_FALSE(Shown(*ending));
    // The message is evaluated only when the check fails, and then the list has at least one
    // entry, so front() is valid.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(EndLevelScreenTest, AStageWithoutCoinsLeavesTheBarEmpty)
{
    platform::LogCapture log;
    Play("l1", "s1", 3, {});
    // Replaces the maps of both levels of s1 under their own names. Both are needed, since the bar
    // counts the coins of the whole stage and one full map would leave a total of 10.
    Main::Levels::LevelMapLoader::Keep(engine.Resources(), "Maps/l1", std::make_shared<Main::Levels::LevelMapDefinition>());
    Main::Levels::LevelMapLoader::Keep(engine.Resources(), "Maps/l2", std::make_shared<Main::Levels::LevelMapDefinition>());
    endLevel->WinLevel();
    // The two-second delay and the one-second fill, with a little to spare.
    Seconds(3.2);
    // With a total of 0 there is no share to work out: the fill and the pass marker both stay at
    // 0, the marker not at its usual 0.8, and the text reads a plain 0%.
    EXPECT_EQ(mainFill->Value(), 0);
    EXPECT_EQ(targetFill->Value(), 0);
    EXPECT_EQ(barText->Text(), "0%");
    EXPECT_EQ(levelCoins->Text(), "0/0");
}

} // namespace
} // namespace Morvane::Tests
