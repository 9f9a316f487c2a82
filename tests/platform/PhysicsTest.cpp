/*
 * Runs a headless engine through frames of 1/60 second and checks what game code sees of the
 * physics: trigger reports, overlap probes, sleep, gravity and the step limit. The fixture loads
 * an empty scene, each test builds its own objects in it, and velocities set on a body turn into
 * positions and contact callbacks only as frames run. The callbacks land in small components whose
 * counters the tests read afterwards.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessDevices.h"
#include "platform/Engine.h"
#include "platform/PhysicsLayers.h"
#include "platform/SceneObject.h"

using namespace platform;

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    // The scene is loaded before the test body runs, so the objects a test creates have a scene to
    // belong to.
    PhysicsTest()
    {
        engine.Scenes().Register(0, "Level", [](Scene&) {});
        engine.Scenes().LoadScene(0);
    }

    Engine engine{headless::Devices()};
};

// Counts the trigger reports its object receives.
class Counter : public Component {
public:
    int entered = 0;

protected:
    void OnTriggerEnter(Collider2D&) override { ++entered; }
};

} // namespace

// At 3 units a second the runner covers 0.05 a frame, so it cannot step over the gate, which is
// 0.2 thick. 120 frames carry it about 6 units, past the gate at x = 2 and past the 5 asked for
// below. The counts are of entries, so the frames spent inside the gate must add nothing.
TEST_F(PhysicsTest, ACapsuleEnteringATriggerIsReportedOnceOnBothSides)
{
    SceneObject& runner = engine.CreateObject("Runner");
    auto& body = runner.AddComponent<Rigidbody2D>();
    runner.AddComponent<CapsuleCollider2D>().SetSize({0.6f, 1.2f});
    auto& runnerCount = runner.AddComponent<Counter>();
    SceneObject& gate = engine.CreateObject("Gate");
    gate.SetPosition({2, 0, 0});
    auto& box = gate.AddComponent<BoxCollider2D>();
    box.SetSize({0.2f, 5});
    box.SetTrigger(true);
    auto& gateCount = gate.AddComponent<Counter>();

    body.SetVelocity({3, 0});
    for (int i = 0; i < 120; ++i)
        engine.Frame(1.0 / 60);
    EXPECT_GT(runner.Position().x, 5) << "a trigger stops nothing";
    EXPECT_EQ(runnerCount.entered, 1) << "three shapes of one capsule are one collider";
    EXPECT_EQ(gateCount.entered, 1);
}

// Hides its own object when it is told of a contact, as a picked-up coin does.
class HidesOnContact : public Component {
public:
    int entered = 0;

protected:
    void OnTriggerEnter(Collider2D&) override
    {
        ++entered;
        // Hiding happens inside the callback, while the same contact may still have to be reported
        // to the other side.
        Owner().SetActive(false);
    }
};

// Whichever side is told first and hides itself, the other side is still told of the contact.
TEST_F(PhysicsTest, BothSidesOfAContactAreToldEvenWhenTheFirstHidesItself)
{
    SceneObject& runner = engine.CreateObject("Runner");
    runner.AddComponent<Rigidbody2D>().SetVelocity({3, 0});
    runner.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    auto& runnerSide = runner.AddComponent<HidesOnContact>();
    SceneObject& coin = engine.CreateObject("Coin");
    coin.SetPosition({1, 0, 0});
    auto& trigger = coin.AddComponent<CircleCollider2D>();
    trigger.SetRadius(0.3f);
    trigger.SetTrigger(true);
    auto& coinSide = coin.AddComponent<HidesOnContact>();

    // The circles touch once their centres are 0.6 apart, at about x = 0.4. That is some 8 frames
    // in, so 60 leave plenty of room.
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0 / 60);
    EXPECT_EQ(runnerSide.entered, 1);
    EXPECT_EQ(coinSide.entered, 1);
}

// No frame is run here: probes must see colliders, and the later move of the ground, without a
// step in between.
TEST_F(PhysicsTest, OverlapTestsSeeOnlyTheLayersAsked)
{
    SceneObject& ground = engine.CreateObject("Ground");
    auto& box = ground.AddComponent<BoxCollider2D>();
    box.SetSize({10, 1});
    box.SetLayer("Ground");
    SceneObject& crate = engine.CreateObject("Crate");
    crate.SetPosition({0, 3, 0});
    crate.AddComponent<CircleCollider2D>().SetRadius(0.5f);

    // The box is 1 high around y = 0, so its top is at 0.5. A probe of radius 0.05 at 0.5 touches
    // it, while one at 0.6 reaches down only to 0.55.
    EXPECT_TRUE(engine.Physics().OverlapCircle({0, 0.5f}, 0.05f, LayerMaskOf("Ground")));
    EXPECT_FALSE(engine.Physics().OverlapCircle({0, 0.6f}, 0.05f, LayerMaskOf("Ground")));
    EXPECT_FALSE(engine.Physics().OverlapCircle({0, 3}, 0.1f, LayerMaskOf("Ground")));
    EXPECT_TRUE(engine.Physics().OverlapCircle({0, 3}, 0.1f, LayerMaskOf("Default")));
    ground.SetPosition({20, 0, 0}); // moved by game code: the body follows
    EXPECT_FALSE(engine.Physics().OverlapCircle({0, 0.5f}, 0.05f, LayerMaskOf("Ground")));
    // A layer name that is not known is refused with an exception.
    EXPECT_THROW(box.SetLayer("Water"), std::invalid_argument);
}

TEST_F(PhysicsTest, ASleepingBodyStandsStillUntilWokenAndGravityHasOneValue)
{
    SceneObject& runner = engine.CreateObject("Runner");
    auto& body = runner.AddComponent<Rigidbody2D>();
    runner.AddComponent<CircleCollider2D>();
    body.SetVelocity({2, 0});
    engine.Frame(1.0 / 60);
    body.Sleep();
    // Read after the one moving frame, so any drift during the sleep shows against it.
    const float x = runner.Position().x;
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(runner.Position().x, x);
    EXPECT_TRUE(body.IsSleeping());
    body.WakeUp();
    // The velocity is set again after waking, so the test does not depend on the old one outliving
    // the sleep.
    body.SetVelocity({2, 0});
    engine.Frame(1.0 / 60);
    EXPECT_GT(runner.Position().x, x);

    engine.Physics().SetGravity({0, -20});
    EXPECT_FLOAT_EQ(engine.Physics().Gravity2D().y, -20);
    EXPECT_FLOAT_EQ(engine.Physics().Gravity().y, -20);
}

TEST_F(PhysicsTest, ALongStallRunsAClampedNumberOfSteps)
{
    SceneObject& runner = engine.CreateObject("Runner");
    auto& body = runner.AddComponent<Rigidbody2D>();
    runner.AddComponent<CircleCollider2D>();
    body.SetVelocity({6, 0});
    // Unclamped, ten seconds at speed 6 would carry the runner 60 units; five steps of 1/60 second
    // carry it 0.5.
    engine.Frame(10.0); // the process stood still for ten seconds
    EXPECT_NEAR(runner.Position().x, 6 * 5 / 60.0, 1e-3) << "five fixed steps at most";
}
