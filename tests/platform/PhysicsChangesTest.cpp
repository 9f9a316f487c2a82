/*
 * Checks that the physics world keeps up with changes made to scene objects between steps. The
 * fixture runs an engine on headless devices with one empty scene, and the tests build their own
 * objects in it. They then move, reshape, disable or reparent things and probe points with a tiny
 * overlap circle. Many probes are made twice, before and after a frame, because a change must be
 * visible to a query at once and must also survive the next step. Contacts are watched through a
 * component that records trigger entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/PhysicsLayers.h"
#include "platform/SceneObject.h"
#include "platform/headless/HeadlessDevices.h"

using namespace platform;

// The physics world hears only of what changes (moves, new shapes, added and removed
// components); these are the changes it must not miss.
namespace {

class PhysicsChangesTest : public ::testing::Test {
protected:
    PhysicsChangesTest()
    {
        engine.Scenes().Register(0, "Level", [](Scene&) {});
        engine.Scenes().LoadScene(0);
    }

    SceneObject& Box(const char* name, Vector2 at, Vector2 size, bool trigger = false)
    {
        SceneObject& object = engine.CreateObject(name);
        object.SetPosition({at.x, at.y, 0});
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return object;
    }

    // The radius of 0.01 makes this nearly a point test, so expected edges are probed about 0.1
    // inside or outside. Despite the name, triggers count too: a box turned into a trigger is
    // still found.
    bool Solid(Vector2 at) { return engine.Physics().OverlapCircle(at, 0.01f, LayerMaskOf("Default")); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine.Frame(1.0 / 60);
    }

    Engine engine{headless::Devices()};
};

// Names the colliders that entered its object's triggers, or whose triggers its object entered.
class Toucher : public Component {
public:
    // One entry is added per enter event, so a contact that was broken and made again shows up as
    // a repeated name.
    std::vector<std::string> touched;

protected:
    void OnTriggerEnter(Collider2D& other) override { touched.push_back(other.Owner().Name()); }
};

} // namespace

TEST_F(PhysicsChangesTest, StaticCollidersFollowEveryMoveOfTheirObjectOrItsParents)
{
    SceneObject& level = engine.CreateObject("Level");
    SceneObject& row = level.CreateChild("Row");
    SceneObject& crate = row.CreateChild("Crate");
    crate.SetLocalPosition({2, 0, 0});
    crate.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    EXPECT_TRUE(Solid({2, 0}));

    struct Move {
        const char* what;
        std::function<void()> move;
        Vector2 crateAt;
    };
    // The moves build on each other. The crate goes to x = 3, its parent lifts it to y = 4, and
    // the doubled x scale at the top puts it at (6, 4). Taking it out of its parent keeps that
    // world position, and after that the old parent can move without dragging it along.
    const Move moves[] = {
        {"the object", [&] { crate.SetLocalPosition({3, 0, 0}); }, {3, 0}},
        {"its parent", [&] { row.SetPosition({0, 4, 0}); }, {3, 4}},
        {"a scale above it", [&] { level.SetLocalScale({2, 1, 1}); }, {6, 4}},
        {"a new parent", [&] { crate.SetParent(nullptr); }, {6, 4}},
        {"its old parent, no longer its own", [&] { row.SetPosition({50, 50, 0}); }, {6, 4}},
    };
    Vector2 before{2, 0};
    for (const Move& move : moves) {
        move.move();
        // Seen by the next probe without a step in between, and by the step itself.
        EXPECT_TRUE(Solid(move.crateAt)) << "after moving " << move.what;
        // The last two moves leave the crate where it was, so its old position is rightly still
        // occupied and cannot be checked for being empty.
        if (!(before == move.crateAt)) {
            EXPECT_FALSE(Solid(before)) << "after moving " << move.what;
        }
        Frames(1);
        EXPECT_TRUE(Solid(move.crateAt)) << "after moving " << move.what;
        before = move.crateAt;
    }
}

TEST_F(PhysicsChangesTest, ACollidersChildrenFollowTheBodyPhysicsMoves)
{
    SceneObject& runner = engine.CreateObject("Runner");
    auto& body = runner.AddComponent<Rigidbody2D>();
    runner.AddComponent<CircleCollider2D>().SetRadius(0.2f);
    // The shield has a collider but no body of its own, so it has to be carried by the runner's
    // body.
    SceneObject& shield = runner.CreateChild("Shield");
    shield.SetLocalPosition({1, 0, 0});
    shield.AddComponent<BoxCollider2D>().SetSize({0.2f, 2});
    body.SetVelocity({6, 0});
    // Sixty frames of 1/60 s at 6 units a second bring the runner to x = 6 and the shield to x =
    // 7. The point (1, 0), where the shield began, must then be empty.
    Frames(60);
    const float x = runner.Position().x;
    ASSERT_NEAR(x, 6, 0.01f);
    EXPECT_TRUE(Solid({x + 1, 0}));
    EXPECT_FALSE(Solid({1, 0}));
}

TEST_F(PhysicsChangesTest, ReshapingOneColliderLeavesEveryOtherContactAlone)
{
    SceneObject& runner = engine.CreateObject("Runner");
    auto& body = runner.AddComponent<Rigidbody2D>();
    auto& capsule = runner.AddComponent<CapsuleCollider2D>();
    auto& toucher = runner.AddComponent<Toucher>();
    // The gate covers -1 to 1 on both axes. At 0.5 units a second the runner moves less than 0.1
    // in the few frames here, so it stays inside and a second enter event could only come from a
    // contact being rebuilt.
    Box("Gate", {0, 0}, {2, 2}, true);
    SceneObject& far = Box("Far", {30, 0}, {1, 1}, true);
    Box("Wall", {40, 0}, {1, 1});
    // Covers y from 0.75 to 1.25. The later height of 0.9 brings its lower edge down to 0.55,
    // closer to the runner without touching it.
    SceneObject& above = Box("Above", {0, 1}, {1, 0.5f}, true);
    body.SetVelocity({0.5f, 0});
    Frames(2);
    ASSERT_EQ(toucher.touched, (std::vector<std::string>{"Gate"}));

    // The other colliders share static bodies with the gate: reshaping them must not disturb it.
    far.GetComponent<BoxCollider2D>()->SetSize({3, 3});
    // Replaced before the next step, being within the runner's reach, yet still clear of it.
    above.GetComponent<BoxCollider2D>()->SetSize({1, 0.9f});
    Frames(2);
    EXPECT_EQ(toucher.touched, (std::vector<std::string>{"Gate"})) << "the runner never left the gate";
    // The runner's own collider gets new fixtures on the same body, which keeps its motion.
    capsule.SetSize({0.4f, 1.0f});
    Frames(1);
    // New fixtures must not reset the velocity or put the body to sleep.
    EXPECT_FLOAT_EQ(body.Velocity().x, 0.5f);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_TRUE(Solid({40, 0})) << "the wall is still there";
}

TEST_F(PhysicsChangesTest, AProbeSeesShapesChangedSinceTheLastStep)
{
    SceneObject& ledge = Box("Ledge", {0, 0}, {2, 1});
    auto& box = *ledge.GetComponent<BoxCollider2D>();
    SceneObject& post = engine.CreateObject("Post");
    post.SetPosition({10, 0, 0});
    auto& circle = post.AddComponent<CircleCollider2D>();
    Frames(1);

    struct Change {
        const char* what;
        std::function<void()> change;
        Vector2 probe;
        bool solid;
    };
    // Each change starts from the state the previous one left. The box 6 wide reaches x = 3, so
    // 2.9 is inside, while at 1 wide it reaches 0.5 and 0.9 is outside. The circle sits at x = 10,
    // so a radius of 2 reaches 12 and covers 11.9, but 0.5 does not. Disabling it follows a new
    // radius of 2 in the same change, and that radius must be in force when it is enabled again.
    const Change changes[] = {
        {"a wider box", [&] { box.SetSize({6, 1}); }, {2.9f, 0}, true},
        {"a narrower box", [&] { box.SetSize({1, 1}); }, {0.9f, 0}, false},
        {"a moved shape", [&] { box.SetOffset({0, 3}); }, {0, 3}, true},
        {"the shape it moved from", [] {}, {0, 0}, false},
        {"a grown circle", [&] { circle.SetRadius(2); }, {11.9f, 0}, true},
        {"grown and shrunk back before any step", [&] { circle.SetRadius(3), circle.SetRadius(0.5f); }, {11.9f, 0}, false},
        {"a disabled collider", [&] { circle.SetRadius(2), circle.SetEnabled(false); }, {10, 0}, false},
        {"enabled again, with its newest shape", [&] { circle.SetEnabled(true); }, {11.9f, 0}, true},
        {"a trigger instead of a solid", [&] { box.SetTrigger(true); }, {0, 3}, true},
    };
    for (const Change& change : changes) {
        change.change();
        EXPECT_EQ(Solid(change.probe), change.solid) << change.what << ", before a step";
        // The step applies what is still pending, and the answer must be the same afterwards.
        Frames(1);
        EXPECT_EQ(Solid(change.probe), change.solid) << change.what << ", after a step";
    }
}

TEST_F(PhysicsChangesTest, AProbeAtABodysFeetSeesWhatIsThereNowWhateverChangedSinceTheStep)
{
    SceneObject& runner = engine.CreateObject("Runner");
    runner.SetPosition({0, 0.5f, 0});
    auto& body = runner.AddComponent<Rigidbody2D>();
    runner.AddComponent<CapsuleCollider2D>().SetSize({0.5f, 1});
    // Its centre is at -0.5 and its height is 1, so its top lies at y = 0, exactly where the feet
    // of the runner's capsule are: 0.5 minus half of its height of 1.
    SceneObject& ground = Box("Ground", {0, -0.5f}, {10, 1});
    ground.GetComponent<BoxCollider2D>()->SetLayer("Ground");
    Frames(2);
    // The circle is centred 0.005 above the feet and has a radius of 0.01, so it reaches 0.005
    // below them and just touches whatever they stand on. It also overlaps the runner's own
    // capsule, which is on the Default layer, so the floor is looked for on the Ground layer.
    auto underFeet = [&](const char* layer) {
        const Vector3 at = runner.Position();
        return engine.Physics().OverlapCircle({at.x, at.y - 0.5f + 0.005f}, 0.01f, LayerMaskOf(layer));
    };

    struct Change {
        const char* what;
        std::function<void()> change;
        const char* layer;
        bool found;
    };
    // The steps form one story, so their order matters. The ledge is 0.1 high around y = -0.05 and
    // its top is again at 0. At x = 20 the runner is clear of both the ledge, which ends at 0.5,
    // and the ground, which now starts at 35.
    const Change changes[] = {
        {"standing on the ground", [] {}, "Ground", true},
        {"the ground taken away", [&] { ground.SetPosition({40, -0.5f, 0}); }, "Ground", false},
        {"a new ledge under its feet", [&] { Box("Ledge", {0, -0.05f}, {1, 0.1f}).GetComponent<BoxCollider2D>()->SetLayer("Ground"); }, "Ground", true},
        {"asleep on it", [&] { body.Sleep(); }, "Ground", true},
        {"its own capsule", [] {}, "Default", true},
        {"carried off by the game", [&] { runner.SetPosition({20, 0.5f, 0}); }, "Ground", false},
        {"onto a crate of another body", [&] {
             SceneObject& crate = engine.CreateObject("Crate");
             // With a height of 0.4 around y = -0.2, the crate's top is at y = 0, level with the
             // runner's feet. Its own rigid body makes this a probe against a second moving body
             // instead of a static collider.
             crate.SetPosition({20, -0.2f, 0});
             crate.AddComponent<Rigidbody2D>();
             crate.AddComponent<BoxCollider2D>().SetSize({1, 0.4f});
         }, "Default", true},
    };
    for (const Change& change : changes) {
        change.change();
        EXPECT_EQ(underFeet(change.layer), change.found) << change.what << ", before a step";
        Frames(1);
        EXPECT_EQ(underFeet(change.layer), change.found) << change.what << ", after a step";
    }
}
