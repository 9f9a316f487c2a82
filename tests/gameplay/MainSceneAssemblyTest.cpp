/*
 * Opens whole levels in a headless engine and checks what their assembly sets up, what leaving
 * takes away and how a failed assembly ends. The order is the same throughout: Start prepares a
 * run, Open brings in the level, and taps and frames play it. Tests with several cases finish each
 * round with StartOver, so that the next one begins anew. Changes to the progress record come
 * before Start, and changes to the level's data go in through HandOver before Open. The service
 * container is shared by the whole process, which is why the number of registered level services
 * is checked before, during and after a level.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "gameplay/GameFactory/LevelMapError.h"
#include "gameplay/LevelSceneFixture.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Player/PlayerAnimationConstants.h"
#include "platform/Template.h"
#include "platform/headless/LogCapture.h"
#include "screens/Scenes/MainSceneLayout.h"

using namespace Source::Scripts;

namespace Morvane::Tests {
namespace {

// Reads the flag given to the animator, so it tells what the animation shows; the tests check the
// movement itself through the position.
bool IsRunning(const Main::Player::Player& player) { return player.Animator()->GetBool(Main::Player::PlayerAnimationConstants::IsRunning); }

} // namespace

TEST_F(LevelSceneFixture, TheAssembledLevelWaitsAtItsSpawnPointWithItsTitleItsMusicAndItsSixteenServices)
{
    Start();
    // The container must hold no level service yet; otherwise the count of sixteen below would not
    // prove that this level registered them.
    ASSERT_EQ(LevelRun::LevelServicesRegistered(), 0);
    Open("1-1");

    Infrastructure::MainSceneBootStrap* boot = run.Boot();
    ASSERT_TRUE(boot);
    EXPECT_TRUE(boot->IsReadyToRun());
    EXPECT_EQ(LevelRun::LevelServicesRegistered(), 16);
    // The cast turns the pointer into the interface's part of the object, whose address may differ
    // from that of the whole object under multiple inheritance.
    EXPECT_EQ(Infrastructure::Services::Container().Single<Infrastructure::ICoroutineRunner>().get(), static_cast<Infrastructure::ICoroutineRunner*>(boot));
    EXPECT_EQ(boot->SceneData(), run.cache->MainSceneData());
    EXPECT_EQ(run.Find<platform::TextLabel>("LevelScreens/Hud/Title")->Text(), "Уровень 1-1");
    EXPECT_EQ(run.music->Source()->Clip(), engine.Resources().LoadAudioClip("Audio/Music/stage-1"));
    EXPECT_TRUE(run.music->Source()->IsPlaying());
    EXPECT_EQ(engine.Time().TargetFrameRate(), 60);
    EXPECT_EQ(run.cache->CurrentLevelId(), "1-1");
    EXPECT_EQ(run.cache->CurrentStageId(), "stage-1");
    // The switch loads the level next to the scene it leaves: the level's objects are the level
    // scene's all the same, and go with it.
    EXPECT_EQ(&run.Map()->Owner().GetScene(), run.LevelScene());
    EXPECT_EQ(&PlayerObject().GetScene(), run.LevelScene());

    const platform::Vector3 spawn = run.Map()->PlayerSpawnPoint()->Position();
    EXPECT_FLOAT_EQ(PlayerObject().Position().x, spawn.x);
    Seconds(2);
    EXPECT_FLOAT_EQ(PlayerObject().Position().x, spawn.x) << "no LevelStarted: the character does not run";
    EXPECT_FALSE(IsRunning(*run.Player()));
    Tap();
    Seconds(1);
    EXPECT_GT(PlayerObject().Position().x, spawn.x + 2.5f) << "the first tap starts the run";
    EXPECT_TRUE(IsRunning(*run.Player()));
}

TEST_F(LevelSceneFixture, TheFirstFrameAlreadyStepsTheLivesAndTheBackdrop)
{
    // Two hours give two recovered lives, and 2 + 2 is cut to 3. The check after Start shows that
    // the run alone does not step the lives, so the third one can only come from the opened scene.
    progress->Lives = 2;
    progress->LastLifeSpentAt = clock->UtcNow() - platform::TimeSpan::FromSeconds(2 * 3600);
    Start();
    ASSERT_EQ(run.health->CurrentHealth(), 2);
    // One backdrop layer: its segments are laid out around the camera as soon as the backdrop
    // is stepped, beside the start sign and the finish gate.
    auto data = LevelRun::HandOver("1-2");
    data->BackgroundSpritesLoop.resize(1);
    Open(data);

    EXPECT_EQ(run.health->CurrentHealth(), 3) << "a life came back in the scene's first frame";
    platform::SceneObject* background = run.Find("Background");
    ASSERT_EQ(background->Children().size(), 3u) << "the layer's row and the two markers";
    const platform::SceneObject& row = *background->Children()[0];
    ASSERT_EQ(row.Children().size(), 3u);
    const float camera = run.Find("Main Camera")->Position().x;
    // Start values far outside the scene, so the first segment replaces both. A segment reaches
    // 9.6 to either side of its centre: three of them centred at -19.2, 0 and 19.2 would span
    // -28.8 to 28.8. The row has to cover at least 9.6 on both sides of the camera.
    float left = 1e9f, right = -1e9f;
    for (const auto& segment : row.Children()) {
        left = std::min(left, segment->Position().x - 9.6f);
        right = std::max(right, segment->Position().x + 9.6f);
    }
    EXPECT_LE(left, camera - 9.6f);
    EXPECT_GE(right, camera + 9.6f);
}

TEST_F(LevelSceneFixture, LeavingALevelCostsALifeOnlyOnceItRanAndLeavesTheContainerAsItWas)
{
    struct Case {
        const char* name;
        bool tapped;
        int lives;
        bool saved;
    };
    for (const Case& c : {Case{"left before the first tap", false, 3, false}, Case{"left while it runs", true, 2, true}}) {
        SCOPED_TRACE(c.name);
        // A save left from an earlier round would make the check for the file meaningless, so it
        // goes before the run starts.
        std::filesystem::remove_all(dataFolder.Path() / LevelRun::SaveFileName());
        Start();
        // Counted after Start and before Open, so it holds the listeners of the run alone; after
        // leaving, the number must be back at this value.
        const std::size_t tapListeners = run.input->JumpPerformed().HandlerCount();
        Open("1-1");
        if (c.tapped) {
            Tap();
            Seconds(1);
        }
        Leave();
        // The file check below is only meaningful once saving has finished, above all in the case
        // that expects no file.
        WaitForTheSave();

        EXPECT_EQ(LevelRun::LevelServicesRegistered(), 0);
        // These two belong to the application, not the level: clearing the level's services must
        // leave them registered.
        EXPECT_TRUE(Infrastructure::Services::Container().IsRegistered<Source::Scripts::Services::IInputService>());
        EXPECT_TRUE(Infrastructure::Services::Container().IsRegistered<Main::Bonuses::IPromoCodesService>());
        EXPECT_EQ(run.input->JumpPerformed().HandlerCount(), tapListeners) << "no listener of the level is left on the taps";
        EXPECT_EQ(run.health->CurrentHealth(), c.lives);
        EXPECT_EQ(std::filesystem::exists(run.saveLoad->FilePath()), c.saved);
        EXPECT_FALSE(run.LevelScene());
        EXPECT_TRUE(engine.Scenes().LoadedScene(LevelRun::MenuScene));
        StartOver();
    }
}

TEST_F(LevelSceneFixture, ALevelThatCannotBeAssembledIsReportedLeavesNoServiceAndLeadsBackToTheMenu)
{
    // A map whose level object has no spawn point: it cannot come from a map file, which the
    // loader refuses, but a template may be put in the store directly.
    engine.Resources().AddTemplate("Levels/no-spawn", platform::Template{"no-spawn", [](platform::SceneObject& root) {
        // The parts are left at their defaults, so the map component exists but has no spawn point
        // to offer.
        root.AddComponent<Main::Levels::LevelMap>(Main::Levels::LevelMap::Parts{});
    }});
    struct Case {
        const char* name;
        std::string map;     // the level's map path; empty: no level is handed over
        const char* levelId; // as the report names it
    };
    // The three cases fail at different points: the template cannot be found, it is found but
    // unusable, or there is no level data at all. In the last one no id is known, so the report
    // carries a placeholder in its place.
    for (const Case& c : {Case{"a map that does not exist", "Levels/none", "1-1"}, Case{"a map without a spawn point", "Levels/no-spawn", "1-1"},
             Case{"no level handed over", "", "(неизвестный)"}}) {
        SCOPED_TRACE(c.name);
        Start();
        auto data = LevelRun::HandOver("1-1");
        if (c.map.empty()) {
            data = nullptr;
        } else {
            // The level is copied before its map path is changed, so the record that HandOver
            // delivered keeps its own path and later rounds are not affected.
            auto level = std::make_shared<Configs::LevelData>(*data->LevelData);
            level->Map = c.map;
            data->LevelData = level;
        }
        // Capturing has to begin before Open, since the failure is reported during the assembly.
        platform::LogCapture log;
        Open(data);
        Frames(2);

        Infrastructure::MainSceneBootStrap* boot = run.Boot();
        ASSERT_TRUE(boot);
        EXPECT_FALSE(boot->IsReadyToRun());
        EXPECT_EQ(LevelRun::LevelServicesRegistered(), 0) << "no half-registered scene";
        EXPECT_TRUE(log.Contains(std::string("Не удалось собрать уровень ") + c.levelId)) << "reported with the level's id";
        // The failure has to be caught and reported by the assembly itself; an error text with
        // this word would mean that an exception got past it.
        for (const std::string& error : log.Errors())
            EXPECT_EQ(error.find("Unhandled"), std::string::npos) << error;
        EXPECT_FALSE(run.Map()) << "the level's objects are gone";
        EXPECT_FALSE(run.Player());
        EXPECT_FALSE(run.Find(std::string(Scenes::LevelScreensName))->IsActiveSelf());
        // The level's screens are hidden and this panel takes their place, so the player is not
        // left with an empty scene.
        ASSERT_TRUE(run.Find("LevelFailedPanel")->IsActiveSelf());
        EXPECT_FALSE(run.Find<platform::TextLabel>("LevelFailedPanel/Text")->Text().empty());

        // The way back to the menu: the button, or Back as the button.
        if (c.map.empty()) {
            backend.Press(platform::Key::Back);
            Frames(1);
        } else {
            Press(*run.Find<platform::Button>("LevelFailedPanel/MenuButton"));
        }
        // The scene switch needs frames to complete before the loaded scenes can be checked.
        Frames(2);
        EXPECT_TRUE(engine.Scenes().LoadedScene(LevelRun::MenuScene)) << "the way back to the menu";
        EXPECT_FALSE(run.LevelScene());
        StartOver();
    }
}

} // namespace Morvane::Tests
