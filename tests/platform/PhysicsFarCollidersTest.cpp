#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/PhysicsLayers.h"
#include "platform/SceneObject.h"
#include "platform/headless/HeadlessDevices.h"

using namespace platform;

// The physics world keeps static colliders far from every moving body out of Box2D until a body
// or a probe comes near; nothing may tell the difference: a body meets what is on its way, a
// probe sees what is where it looks, with the shapes and places they have then.
namespace {

class Toucher : public Component {
public:
    std::vector<std::string> touched;

protected:
    void OnTriggerEnter(Collider2D& other) override { touched.push_back(other.Owner().Name()); }
};

class PhysicsFarCollidersTest : public ::testing::Test {
protected:
    PhysicsFarCollidersTest()
    {
        runner.SetPosition({0, 0.5f, 0});
        body.SetFixedRotation(true);
        runner.AddComponent<CapsuleCollider2D>().SetSize({0.5f, 1});
    }

    SceneObject& Box(std::string name, Vector2 at, Vector2 size, bool trigger)
    {
        SceneObject& object = engine.CreateObject(std::move(name));
        object.SetPosition({at.x, at.y, 0});
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return object;
    }

    bool Solid(Vector2 at) { return engine.Physics().OverlapCircle(at, 0.01f, LayerMaskOf("Default")); }

    // Runs right at the speed until the runner has passed x.
    void RunTo(float x, float speed)
    {
        for (int frame = 0; frame < 100000 && runner.Position().x < x; ++frame) {
            body.SetVelocity({speed, 0});
            engine.Frame(1.0 / 60);
        }
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine.Frame(1.0 / 60);
    }

    static Engine& Loaded(Engine& engine)
    {
        engine.Scenes().Register(0, "Level", [](Scene&) {});
        engine.Scenes().LoadScene(0);
        return engine;
    }

    Engine engine{headless::Devices()};
    SceneObject& runner = Loaded(engine).CreateObject("Runner");
    Rigidbody2D& body = runner.AddComponent<Rigidbody2D>();
    Toucher& toucher = runner.AddComponent<Toucher>();
};

TEST_F(PhysicsFarCollidersTest, ABodyRunningALongLevelMeetsEveryTriggerOnItsWayOnceWithItsNewestShapeAndPlace)
{
    std::vector<std::string> expected;
    for (int index = 1; index <= 80; ++index) {
        const std::string name = "Trigger" + std::to_string(index);
        Box(name, {7.0f * static_cast<float>(index), 0.5f}, {0.2f, 0.2f}, true);
        expected.push_back(name);
    }
    // Changed while nothing was near them: one moved onto the way, one moved off it, one grown
    // from above the way down to it.
    SceneObject& movedOn = Box("MovedOn", {300, 40}, {0.2f, 0.2f}, true);
    SceneObject& movedOff = Box("MovedOff", {400, 0.5f}, {0.2f, 0.2f}, true);
    SceneObject& grown = Box("Grown", {500, 3}, {0.2f, 0.2f}, true);
    Frames(2);
    ASSERT_TRUE(toucher.touched.empty());
    movedOn.SetPosition({451.5f, 0.5f, 0});
    movedOff.SetPosition({400, 40, 0});
    grown.GetComponent<BoxCollider2D>()->SetSize({0.2f, 6});
    expected.insert(expected.begin() + 64, "MovedOn"); // between 448 and 455
    expected.insert(expected.begin() + 72, "Grown");   // between 497 and 504

    RunTo(565, 20);
    EXPECT_EQ(toucher.touched, expected);
}

TEST_F(PhysicsFarCollidersTest, AProbeSeesWhatIsWhereItLooksHoweverFarFromEveryBodyAndHoweverLongAgo)
{
    SceneObject& far = Box("Far", {1000, 0}, {1, 1}, false);
    Box("Farther", {3000, 0}, {1, 1}, false);
    Frames(2);
    EXPECT_TRUE(Solid({1000, 0}));
    EXPECT_FALSE(Solid({1002, 0}));
    Frames(600); // long enough for what the probe looked at to be let go again
    EXPECT_TRUE(Solid({1000, 0}));
    Frames(600);
    far.SetPosition({1010, 0, 0});
    EXPECT_FALSE(Solid({1000, 0})) << "moved while nothing was near";
    EXPECT_TRUE(Solid({1010, 0}));
    EXPECT_TRUE(Solid({3000.4f, 0.4f}));
    EXPECT_FALSE(Solid({3000.6f, 0}));
}

TEST_F(PhysicsFarCollidersTest, AProbeSeesWhatStandsWhereABodyStoppedBeingAMovingOne)
{
    Box("Near", {5, 0}, {1, 1}, false);
    Frames(2);
    ASSERT_TRUE(Solid({5, 0}));
    body.SetType(BodyType::Static);
    Frames(600); // no moving body is near anything now
    EXPECT_TRUE(Solid({5, 0}));
    EXPECT_FALSE(Solid({7, 0}));
}

TEST_F(PhysicsFarCollidersTest, ABodyCarriedFarOffStandsOnTheGroundThereAndMeetsItsTriggersAndBackAgain)
{
    SceneObject& ground = Box("Ground", {0, -0.5f}, {4, 1}, false);
    ground.GetComponent<BoxCollider2D>()->SetLayer("Ground");
    SceneObject& farGround = Box("FarGround", {900, -0.5f}, {4, 1}, false);
    farGround.GetComponent<BoxCollider2D>()->SetLayer("Ground");
    Box("FarTrigger", {900, 0.5f}, {0.5f, 0.5f}, true);
    Box("HomeTrigger", {0, 0.5f}, {0.5f, 0.5f}, true);
    auto standing = [&] {
        const Vector3 at = runner.Position();
        return engine.Physics().OverlapCircle({at.x, at.y - 0.5f + 0.005f}, 0.01f, LayerMaskOf("Ground"));
    };
    Frames(2);
    ASSERT_EQ(toucher.touched, std::vector<std::string>{"HomeTrigger"});
    ASSERT_TRUE(standing());

    runner.SetPosition({900, 0.5f, 0});
    EXPECT_TRUE(standing()) << "before a step";
    Frames(1);
    EXPECT_TRUE(standing()) << "after a step";
    EXPECT_EQ(toucher.touched, (std::vector<std::string>{"HomeTrigger", "FarTrigger"}));

    Frames(600); // home is let go meanwhile, and the runner falls asleep
    runner.SetPosition({0, 0.5f, 0});
    body.WakeUp(); // a sleeping body meets nothing
    Frames(1);
    EXPECT_TRUE(standing());
    EXPECT_EQ(toucher.touched, (std::vector<std::string>{"HomeTrigger", "FarTrigger", "HomeTrigger"}));
}

} // namespace
