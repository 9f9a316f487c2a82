#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/LogCapture.h"

using namespace platform;

namespace {

// Notes its frame steps in a shared trace, and runs what a test gives it once, in its next step.
class Stepper : public Component {
public:
    Stepper(std::vector<std::string>& trace, std::string name) : _trace(trace), _name(std::move(name)) {}

    std::function<void()> once;

protected:
    void OnFirstFrame() override { _trace.push_back(_name + " first"); }
    void OnFrame() override
    {
        _trace.push_back(_name);
        if (auto run = std::exchange(once, nullptr))
            run();
    }

private:
    std::vector<std::string>& _trace;
    std::string _name;
};

// A component without a frame step of its own, as coins and colliders are.
class Marker : public Component {
public:
    Marker(std::vector<std::string>& trace, std::string name) : _trace(trace), _name(std::move(name)) {}

protected:
    void OnFirstFrame() override { _trace.push_back(_name + " first"); }

private:
    std::vector<std::string>& _trace;
    std::string _name;
};

class FrameStepTest : public ::testing::Test {
protected:
    FrameStepTest()
    {
        engine.Scenes().Register(0, "Level", [](Scene&) {});
        engine.Scenes().Register(1, "Hud", [](Scene&) {});
        engine.Scenes().LoadScene(0);
    }

    // The trace of one frame.
    std::vector<std::string> Frame()
    {
        trace.clear();
        engine.Frame(1.0 / 60);
        return trace;
    }

    std::vector<std::string> trace; // outlives the engine
    Engine engine{headless::Devices()};
};

using Steps = std::vector<std::string>;

} // namespace

TEST_F(FrameStepTest, StepsFollowTheHierarchyWhateverOrderObjectsWereMadeIn)
{
    SceneObject& level = engine.CreateObject("Level");
    level.AddComponent<Stepper>(trace, "level");
    SceneObject& camera = engine.CreateObject("Camera");
    camera.AddComponent<Stepper>(trace, "camera");
    level.CreateChild("Coin").AddComponent<Marker>(trace, "coin");
    EXPECT_EQ(Frame(), (Steps{"level first", "level", "coin first", "camera first", "camera"}));
    EXPECT_EQ(Frame(), (Steps{"level", "camera"})) << "a component without a frame step is visited once";

    // Made later, stepped in its place: under the level, before the camera.
    SceneObject& runner = level.CreateChild("Runner");
    runner.AddComponent<Stepper>(trace, "runner");
    EXPECT_EQ(Frame(), (Steps{"level", "runner first", "runner", "camera"}));

    // Deactivated objects drop out and come back in their place.
    runner.SetActive(false);
    EXPECT_EQ(Frame(), (Steps{"level", "camera"}));
    runner.SetActive(true);
    EXPECT_EQ(Frame(), (Steps{"level", "runner", "camera"}));

    // Moving in the hierarchy moves the steps; kept across scenes, after every loaded scene.
    runner.SetParent(&camera);
    EXPECT_EQ(Frame(), (Steps{"level", "camera", "runner"}));
    engine.Scenes().LoadScene(1);
    engine.CreateObject("Hud").AddComponent<Stepper>(trace, "hud");
    engine.KeepAcrossScenes(level);
    EXPECT_EQ(Frame(), (Steps{"camera", "runner", "hud first", "hud", "level"}));
}

TEST_F(FrameStepTest, ChangesMadeDuringTheWalkTakeEffectAsTheyDidWithASnapshot)
{
    SceneObject& first = engine.CreateObject("First");
    auto& maker = first.AddComponent<Stepper>(trace, "first");
    SceneObject& second = engine.CreateObject("Second");
    second.AddComponent<Stepper>(trace, "second");
    SceneObject& third = engine.CreateObject("Third");
    third.AddComponent<Stepper>(trace, "third");
    Frame();

    // Components added during the walk, before and after the current one, wait for the next
    // frame; an object deactivated ahead of the walk is not stepped; one activated is not yet.
    SceneObject& asleep = engine.CreateObject("Asleep");
    asleep.AddComponent<Stepper>(trace, "asleep");
    asleep.SetActive(false);
    maker.once = [&] {
        first.CreateChild("Early").AddComponent<Stepper>(trace, "early");
        third.AddComponent<Stepper>(trace, "late");
        second.SetActive(false);
        asleep.SetActive(true);
    };
    EXPECT_EQ(Frame(), (Steps{"first", "third"}));
    EXPECT_EQ(Frame(), (Steps{"first", "early first", "early", "third", "late first", "late", "asleep first", "asleep"}));

    // A component whose step disables the next one, and one that destroys its own object: the
    // disabled one is skipped at once, the destroyed one is stepped to the end of its frame.
    const Handle<SceneObject> firstHandle = first.GetHandle();
    maker.once = [&] {
        third.GetComponent<Stepper>()->SetEnabled(false);
        first.Destroy();
    };
    EXPECT_EQ(Frame(), (Steps{"first", "early", "late", "asleep"}));
    EXPECT_EQ(Frame(), (Steps{"late", "asleep"}));
    EXPECT_FALSE(firstHandle.Exists());
}

TEST_F(FrameStepTest, AComponentWithoutAFrameStepGetsItsFirstFrameOnceWhereverItIs)
{
    SceneObject& coin = engine.CreateObject("Coin");
    coin.SetActive(false);
    coin.AddComponent<Marker>(trace, "coin");
    SceneObject& boot = engine.CreateObject("Boot");
    boot.AddComponent<Stepper>(trace, "boot");
    EXPECT_EQ(Frame(), (Steps{"boot first", "boot"}));
    coin.SetActive(true);
    EXPECT_EQ(Frame(), (Steps{"coin first", "boot"}));
    coin.SetActive(false);
    coin.SetActive(true);
    coin.SetParent(&boot);
    EXPECT_EQ(Frame(), (Steps{"boot"}));
    // Added to an object that is already walked, it still gets its first frame.
    coin.AddComponent<Marker>(trace, "magnet");
    EXPECT_EQ(Frame(), (Steps{"boot", "magnet first"}));
}

TEST_F(FrameStepTest, ManyComponentsHiddenAtOnceLeaveTheWalkAndComeBackInTheirPlace)
{
    // A row of coins that each have a frame step, hidden as they are picked.
    std::vector<SceneObject*> coins;
    for (int i = 0; i < 40; ++i) {
        coins.push_back(&engine.CreateObject("Coin"));
        coins.back()->AddComponent<Stepper>(trace, "coin " + std::to_string(i));
    }
    engine.CreateObject("Camera").AddComponent<Stepper>(trace, "camera");
    Frame();
    for (SceneObject* coin : coins)
        coin->SetActive(false);
    EXPECT_EQ(Frame(), (Steps{"camera"}));
    EXPECT_EQ(Frame(), (Steps{"camera"}));

    // Shown again, whether the walk still holds them or has let them go.
    coins[20]->SetActive(true);
    coins[3]->SetActive(true);
    EXPECT_EQ(Frame(), (Steps{"coin 3", "coin 20", "camera"}));
    coins[3]->SetActive(false);
    coins[3]->SetActive(true);
    EXPECT_EQ(Frame(), (Steps{"coin 3", "coin 20", "camera"}));
}

// A first frame that fails is logged like any step, and the component still gets that frame's
// step and every later one.
TEST_F(FrameStepTest, AFirstFrameThatFailsStillHasItsFrameStep)
{
    struct FailsAtFirst : Stepper {
        using Stepper::Stepper;
        void OnFirstFrame() override { throw std::runtime_error("the first frame broke"); }
    };
    LogCapture log;
    engine.CreateObject("Broken").AddComponent<FailsAtFirst>(trace, "broken");
    engine.CreateObject("Healthy").AddComponent<Stepper>(trace, "healthy");
    EXPECT_EQ(Frame(), (Steps{"broken", "healthy first", "healthy"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Unhandled exception: the first frame broke"}));
    EXPECT_EQ(Frame(), (Steps{"broken", "healthy"}));
}
