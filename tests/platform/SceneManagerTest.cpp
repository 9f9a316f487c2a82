/*
 * Checks loading and unloading of scenes by build index, with an engine on headless devices whose
 * time moves only when a test calls Frame. The fixture registers three scenes with different load
 * times and loads scene 0 first, so the asynchronous calls start with an active scene in place.
 * Each such call returns an operation that the tests poll between frames.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessDevices.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

using namespace platform;

namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest()
    {
        engine.Scenes().Register(0, "InitScene", [](Scene& scene) { scene.CreateObject("GameBootstrap"); });
        engine.Scenes().Register(
            1, "MenuScene", [this](Scene& scene) {
                ++menuBuilds;
                scene.CreateObject("MenuSceneBootStrap");
            },
            0.2);
        engine.Scenes().Register(2, "MainScene", [](Scene& scene) { scene.CreateObject("MainSceneBootStrap"); }, 3.0);
        engine.Scenes().LoadScene(0);
    }

    Engine engine{headless::Devices()};
    int menuBuilds = 0;
};

} // namespace

TEST_F(SceneManagerTest, AHeldBackLoadStopsAtNinetyPercentUntilActivationIsAllowed)
{
    auto load = engine.Scenes().LoadSceneAsync(1);
    load->SetAllowSceneActivation(false);
    // Ten frames of 0.1 s are five times the 0.2 s load time, so only the withheld activation can
    // still hold the load back.
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.1);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(menuBuilds, 0);

    load->SetAllowSceneActivation(true);
    engine.Frame(0.1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(menuBuilds, 1);
    // Loaded beside the current scene, which stays the active one.
    EXPECT_EQ(engine.Scenes().ActiveSceneBuildIndex(), 0);
    ASSERT_NE(engine.Scenes().LoadedScene(1), nullptr);
    EXPECT_NE(engine.Scenes().LoadedScene(1)->FindRoot("MenuSceneBootStrap"), nullptr);
}

TEST_F(SceneManagerTest, ProgressFollowsTheSceneLoadTime)
{
    auto load = engine.Scenes().LoadSceneAsync(2);
    engine.Frame(1.5);
    // 1.5 s of the 3.0 s load time is half, and loading fills only the first 0.9 of the progress:
    // 0.5 * 0.9 = 0.45.
    EXPECT_NEAR(load->Progress(), 0.45f, 1e-5);
    engine.Frame(1.0);
    EXPECT_FALSE(load->IsDone());
    engine.Frame(0.5);
    EXPECT_TRUE(load->IsDone());
}

TEST_F(SceneManagerTest, UnloadingTheActiveSceneDestroysItsObjectsAndHandsOverTheActiveRole)
{
    // The handle is taken while the object lives, because a plain pointer could not be asked after
    // the unload.
    Handle<SceneObject> boot = engine.Scenes().LoadedScene(0)->FindRoot("GameBootstrap")->GetHandle();
    auto load = engine.Scenes().LoadSceneAsync(1);
    engine.Frame(0.3);
    ASSERT_TRUE(load->IsDone());
    auto unload = engine.Scenes().UnloadSceneAsync(0);
    EXPECT_FALSE(unload->IsDone());
    engine.Frame(0.1);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(boot.Exists());
    EXPECT_EQ(engine.Scenes().LoadedScene(0), nullptr);
    EXPECT_EQ(engine.Scenes().ActiveSceneBuildIndex(), 1);
}

TEST_F(SceneManagerTest, AnUnknownBuildIndexIsAProgrammingError)
{
    EXPECT_THROW(engine.Scenes().LoadSceneAsync(7), std::invalid_argument);
}
