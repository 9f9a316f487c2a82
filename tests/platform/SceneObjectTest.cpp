/*
 * Checks how scene objects, components and templates live and die inside an engine driven frame by
 * frame on headless devices. Recorder components write their life-cycle steps into one shared
 * trace, which the tests compare with the expected order. Destruction is asked for at one point
 * and carried out at the end of a frame, so tests call Frame before they look at handles, roots or
 * destroy steps. Further tests cover templates that fail, objects kept across scenes, and objects
 * or components still held by shared pointers after their destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessDevices.h"
#include "platform/Engine.h"
#include "platform/headless/LogCapture.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"

using namespace platform;

namespace {

// Writes every step it is given into a shared trace.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& trace, std::string name) : _trace(trace), _name(std::move(name)) {}

protected:
    void OnCreate() override { Note("create"); }
    void OnFirstFrame() override { Note("first frame"); }
    void OnActivate() override { Note("activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnFrame() override { Note("frame"); }
    void OnDestroy() override { Note("destroy"); }
    void OnAppPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
    void OnAppFocus(bool focused) override { Note(focused ? "focused" : "unfocused"); }

private:
    // Entries read as name, space, step: a Recorder named "coin" writes "coin create". Tests with
    // several recorders tell them apart by that prefix.
    void Note(const std::string& step) { _trace.push_back(_name + " " + step); }
    std::vector<std::string>& _trace;
    std::string _name;
};

// Gives each test its own engine with two empty scenes, of which scene 0 is loaded. Objects
// created on the engine land in the active scene, so unloading scene 0 takes them along unless
// they are kept.
class SceneObjectTest : public ::testing::Test {
protected:
    SceneObjectTest()
    {
        engine.Scenes().Register(0, "Level", [](Scene&) {});
        engine.Scenes().Register(1, "Menu", [](Scene&) {});
        engine.Scenes().LoadScene(0);
    }

    std::vector<std::string> trace; // outlives the engine, which tells components it is closing
    Engine engine{headless::Devices()};
};

} // namespace

TEST_F(SceneObjectTest, ComponentStepsComeInTheirLifeCycleOrder)
{
    SceneObject& object = engine.CreateObject("Coin");
    object.AddComponent<Recorder>(trace, "coin");
    engine.Frame(0.1);
    engine.Frame(0.1);
    object.SetActive(false);
    engine.Frame(0.1); // inactive: no frame step
    object.SetActive(true);
    object.Destroy();
    engine.Frame(0.1); // still stepped in the frame it is destroyed in

    // The first frame step comes once, before the first frame entry; the second activation brings
    // back neither it nor create. Four frames run but only three leave an entry, as the object is
    // inactive in one of them.
    EXPECT_EQ(trace, (std::vector<std::string>{"coin create", "coin activate", "coin first frame", "coin frame",
                         "coin frame", "coin deactivate", "coin activate", "coin frame", "coin deactivate", "coin destroy"}));
}

TEST_F(SceneObjectTest, AnInactiveObjectIsCreatedOnlyWhenItFirstBecomesActive)
{
    SceneObject& parent = engine.CreateObject("Popup");
    parent.SetActive(false);
    SceneObject& child = parent.CreateChild("Button");
    child.AddComponent<Recorder>(trace, "button");
    engine.Frame(0.1);
    // The button itself was never switched off; its inactive parent is enough to put off even the
    // create step.
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    parent.SetActive(true);
    // Both steps run inside SetActive, since no Frame follows it. The first frame step is missing
    // for the same reason.
    EXPECT_EQ(trace, (std::vector<std::string>{"button create", "button activate"}));
}

TEST_F(SceneObjectTest, DestructionWaitsForTheEndOfTheFrameAndHandlesNoticeIt)
{
    struct Destroyer : Component {
        // A plain pointer is enough because the test runs a single frame; in a second one OnFrame
        // would use the victim after its destruction.
        SceneObject* victim = nullptr;
        bool victimStillThere = false;
        void OnFrame() override
        {
            victim->Destroy();
            // Looks for the child after the Destroy call but within the same step, which shows
            // that the tree stays whole while the frame runs.
            victimStillThere = victim->FindChild("Sprite") != nullptr;
        }
    };
    SceneObject& victim = engine.CreateObject("Obstacle");
    victim.CreateChild("Sprite").AddComponent<Recorder>(trace, "sprite");
    Handle<SceneObject> handle = victim.GetHandle();
    auto& destroyer = engine.CreateObject("Destroyer").AddComponent<Destroyer>();
    destroyer.victim = &victim;

    engine.Frame(0.1);
    EXPECT_TRUE(destroyer.victimStillThere);
    EXPECT_FALSE(handle.Exists());
    EXPECT_EQ(handle.Get(), nullptr);
    // The recorder sits on the child, so this entry shows that destroying an object reaches down
    // its tree.
    EXPECT_EQ(trace.back(), "sprite destroy");
}

TEST_F(SceneObjectTest, AnErrorInOneStepIsLoggedAndTheFrameGoesOn)
{
    struct Failing : Component {
        void OnFrame() override { throw std::runtime_error("step broke"); }
    };
    LogCapture log;
    engine.CreateObject("Broken").AddComponent<Failing>();
    // Created after the broken object, so that its frame step comes after the exception and shows
    // that stepping went on.
    engine.CreateObject("Healthy").AddComponent<Recorder>(trace, "healthy");
    engine.Frame(0.1);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Unhandled exception: step broke"}));
    EXPECT_EQ(trace.back(), "healthy frame");
}

TEST_F(SceneObjectTest, TemplatesComeToLifeWholeUnderTheirParent)
{
    struct Sees : Component {
        bool sawSibling = false;
        // Eyes is built before Body, so finding Body's recorder means that create steps wait until
        // the whole recipe has run. If they ran as each component was added, FindChild would give
        // null here and the call on it would fail.
        void OnCreate() override { sawSibling = Owner().Parent()->FindChild("Body")->GetComponent<Recorder>() != nullptr; }
    };
    engine.Resources().AddTemplate("Main/Player", Template{"Player", [&](SceneObject& root) {
        root.CreateChild("Eyes").AddComponent<Sees>();
        root.CreateChild("Body").AddComponent<Recorder>(trace, "body");
        root.SetLocalPosition({1, 2, 0});
    }});
    SceneObject& level = engine.CreateObject("Level");
    level.SetLocalPosition({10, 0, 0});
    SceneObject& player = engine.Instantiate("Main/Player", &level);
    EXPECT_EQ(player.Parent(), &level);
    // Positions add up down the tree: the level's {10, 0, 0} and the player's local {1, 2, 0} give
    // {11, 2, 0}.
    EXPECT_EQ(player.Position(), (Vector3{11, 2, 0}));
    EXPECT_TRUE(player.FindChild("Eyes")->GetComponent<Sees>()->sawSibling);
    EXPECT_EQ(trace, (std::vector<std::string>{"body create", "body activate"}));
    EXPECT_THROW(engine.Instantiate("Main/Missing"), std::invalid_argument);
}

// A recipe that throws halfway (a missing sprite, a bad map) must leave no half-built object:
// as a root or under a parent, nothing of it is stepped, drawn or found afterwards, and a
// routine it started ends with it.
TEST_F(SceneObjectTest, ATemplateThatFailsHalfwayLeavesNothingBehind)
{
    // Shared, so that a routine that wrongly outlives the test still has it to write to.
    const auto routineEnded = std::make_shared<bool>(false);
    struct RoutineEnd {
        explicit RoutineEnd(std::shared_ptr<bool> flag) : ended(std::move(flag)) {}
        ~RoutineEnd() { *ended = true; }
        std::shared_ptr<bool> ended;
    };
    // The lambda captures nothing and takes what it needs as parameters, because a coroutine's
    // frame keeps its parameters but not a lambda's captures. The flag comes by value, so the
    // frame owns a share of it.
    auto forever = [](std::vector<std::string>& steps, std::shared_ptr<bool> ended) -> Routine {
        // The loop has no exit, so this guard's destructor can run only when the routine's frame
        // is destroyed.
        RoutineEnd end(ended);
        for (;;) {
            steps.push_back("routine");
            co_await NextFrame{};
        }
    };
    engine.Resources().AddTemplate("Main/Broken", Template{"Broken", [&](SceneObject& root) {
        root.AddComponent<Recorder>(trace, "root");
        root.CreateChild("Body").AddComponent<Recorder>(trace, "body");
        // The routine runs up to its first wait before the recipe throws, so by then it has
        // written one entry and built its guard.
        root.StartRoutine(forever(trace, routineEnded));
        throw std::runtime_error("the recipe's sprite is missing");
    }});
    SceneObject& level = engine.CreateObject("Level");
    // The cast gives both entries of the braced list the same type; with a bare nullptr the type
    // could not be deduced.
    for (SceneObject* parent : {static_cast<SceneObject*>(nullptr), &level}) {
        SCOPED_TRACE(parent ? "under a parent" : "as a root");
        trace.clear();
        *routineEnded = false;
        // Counted after the level was created and again for each pass, so the comparison sees only
        // what the failed template adds.
        const std::size_t roots = engine.Scenes().ActiveScene()->Roots().size();
        EXPECT_THROW(engine.Instantiate("Main/Broken", parent), std::runtime_error);
        EXPECT_EQ(engine.Scenes().ActiveScene()->Roots().size(), roots);
        EXPECT_EQ(level.FindChild("Broken"), nullptr);
        EXPECT_TRUE(*routineEnded);
        engine.Frame(0.1);
        // Neither root nor body leaves an entry: their components never came to life, so they get
        // no deactivate or destroy step either. The frame does not resume the routine.
        EXPECT_EQ(trace, (std::vector<std::string>{"routine"})) << "only the routine's start ran";
    }
}

TEST_F(SceneObjectTest, ObjectsKeptAcrossScenesOutliveTheirSceneAndHearTheApplication)
{
    SceneObject& music = engine.CreateObject("MusicAudioSource");
    music.AddComponent<Recorder>(trace, "music");
    engine.KeepAcrossScenes(music);
    engine.CreateObject("Scenery").AddComponent<Recorder>(trace, "scenery");

    auto load = engine.Scenes().LoadSceneAsync(1);
    // Scene 1 is loaded before scene 0 is unloaded, so that a scene is there to take over the
    // active role.
    engine.Frame(0.1);
    engine.Scenes().UnloadSceneAsync(0);
    engine.Frame(0.1);
    EXPECT_EQ(engine.Scenes().ActiveSceneBuildIndex(), 1);
    // Drops the entries of the set-up and of the scenery's destruction, so that what follows comes
    // from the music alone.
    trace.clear();
    engine.SetApplicationPaused(true);
    engine.SetApplicationFocused(false);
    engine.Frame(0.1);
    // Pause and focus changes reach the component ahead of the frame. The frame entry shows that
    // SetApplicationPaused only tells the components: Frame still steps them while paused.
    EXPECT_EQ(trace, (std::vector<std::string>{"music paused", "music unfocused", "music frame"}));
}

TEST_F(SceneObjectTest, AComponentOrObjectStillHeldAfterItsDestructionReportsItselfGone)
{
    // Held the way a task holds what it uses across a wait.
    SceneObject& segment = engine.CreateObject("Segment");
    auto& sprite = segment.AddComponent<Recorder>(trace, "sprite");
    // Shared pointers keep the memory, not the life: after the frame the handles read as gone
    // although these two pointers still hold their targets.
    std::shared_ptr<Component> heldComponent = sprite.shared_from_this();
    std::shared_ptr<SceneObject> heldObject = segment.shared_from_this();
    Handle<Recorder> componentHandle = segment.GetComponentHandle<Recorder>();
    Handle<SceneObject> objectHandle = segment.GetHandle();

    segment.Destroy();
    engine.Frame(0.1);
    EXPECT_FALSE(componentHandle.Exists());
    EXPECT_EQ(componentHandle.Get(), nullptr);
    EXPECT_FALSE(objectHandle.Exists());
    EXPECT_EQ(objectHandle.Get(), nullptr);
    EXPECT_TRUE(heldComponent->IsDestroyed());
    EXPECT_THROW(heldComponent->Owner(), std::logic_error);
    EXPECT_THROW(heldComponent->GetEngine(), std::logic_error);
    // This query answers false where Owner and GetEngine throw, so it can be asked of a destroyed
    // component without catching anything.
    EXPECT_FALSE(heldComponent->IsActiveAndEnabled());

    heldObject.reset(); // the object goes; the component held on its own still answers
    // The component has to know from its own state that it is detached; following a stored pointer
    // to its owner would now read freed memory.
    EXPECT_THROW(heldComponent->Owner(), std::logic_error);
    EXPECT_EQ(trace.back(), "sprite destroy");
}

TEST_F(SceneObjectTest, AComponentDestroyedOnItsOwnGoesAtTheEndOfTheFrameWithItsRoutines)
{
    SceneObject& segment = engine.CreateObject("Segment");
    auto& sprite = segment.AddComponent<Recorder>(trace, "sprite");
    auto& collider = segment.AddComponent<Recorder>(trace, "collider");
    Handle<Recorder> spriteHandle = segment.GetComponentHandle<Recorder>();
    auto forever = [](std::vector<std::string>& trace, std::string name) -> Routine {
        for (;;) {
            // Waits before it writes, so starting the routine leaves no entry.
            co_await NextFrame{};
            trace.push_back(name + " routine");
        }
    };
    sprite.StartRoutine(forever(trace, "sprite"));
    segment.StartRoutine(forever(trace, "segment"));
    // Gets the create, activate and first frame steps out of the way, so that the cleared trace
    // holds only what a normal frame and the destruction write.
    engine.Frame(0.1);
    trace.clear();

    segment.DestroyComponent(sprite);
    segment.DestroyComponent(sprite); // asking twice destroys once
    engine.Frame(0.1); // the frame it is destroyed in still steps it
    // Within a frame the order is component steps, then routines, then destruction, so the sprite
    // still gets its frame step and its routine once more.
    EXPECT_EQ(trace, (std::vector<std::string>{"sprite frame", "collider frame", "sprite routine", "segment routine",
                         "sprite deactivate", "sprite destroy"}));
    EXPECT_FALSE(spriteHandle.Exists());
    // Both components are Recorders, so getting collider together with a count of one shows that
    // the right one was removed.
    EXPECT_EQ(segment.GetComponent<Recorder>(), &collider);
    EXPECT_EQ(segment.Components().size(), 1u);

    trace.clear();
    engine.Frame(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"collider frame", "segment routine"}));
    // The routine started on the sprite ended with it; the one started on the object goes on.
    EXPECT_EQ(engine.Routines().Count(), 1u);

    SceneObject& other = engine.CreateObject("Other");
    // A component can be destroyed only through the object that owns it, and collider belongs to
    // segment.
    EXPECT_THROW(other.DestroyComponent(collider), std::invalid_argument);
}

TEST_F(SceneObjectTest, AComponentDestroyedWithItsObjectInTheSameFrameIsDestroyedOnce)
{
    SceneObject& segment = engine.CreateObject("Segment");
    auto& sprite = segment.AddComponent<Recorder>(trace, "sprite");
    SceneObject& wall = engine.CreateObject("Wall");
    auto& brick = wall.AddComponent<Recorder>(trace, "brick");
    engine.Frame(0.1);
    trace.clear();

    segment.DestroyComponent(sprite); // the component first, then its object
    segment.Destroy();
    wall.Destroy(); // the object first, then its component
    wall.DestroyComponent(brick);
    engine.Frame(0.1);
    // Whichever was asked for first, each component gets one deactivate and one destroy. The
    // closing steps come in pairs, the sprite's before the brick's.
    EXPECT_EQ(trace, (std::vector<std::string>{"sprite frame", "brick frame", "sprite deactivate", "sprite destroy",
                         "brick deactivate", "brick destroy"}));
    EXPECT_TRUE(engine.Scenes().ActiveScene()->Roots().empty());
}

namespace {

// Leaves debris behind when destroyed: a body in the scene (or under itself) that the physics
// world would hold on to if the tear-down let it come alive and then freed it.
class LeavesDebris : public Component {
public:
    explicit LeavesDebris(bool underItself) : _underItself(underItself) {}

protected:
    void OnDestroy() override
    {
        // Owner and GetEngine still answer during this step; they throw once the destruction is
        // over.
        SceneObject& debris = _underItself ? Owner().CreateChild("Debris") : GetEngine().CreateObject("Debris");
        debris.AddComponent<Rigidbody2D>();
        debris.AddComponent<CircleCollider2D>();
    }

private:
    bool _underItself;
};

} // namespace

// What a destruction step creates goes with what is being destroyed: nothing outlives the tear-down
// half-alive, and the physics steps on (the address sanitizer would report a freed collider).
TEST_F(SceneObjectTest, ObjectsCreatedByADestructionStepDoNotOutliveTheTearDown)
{
    // With true the debris hangs under the dying crate, with false it is a new object of its own.
    // Both are tried while the whole scene is unloaded.
    for (bool underItself : {true, false}) {
        engine.Scenes().LoadScene(0);
        engine.CreateObject("Crate").AddComponent<LeavesDebris>(underItself);
        engine.Frame(1.0 / 60);
        engine.Scenes().LoadScene(1);
        engine.Scenes().UnloadSceneAsync(0);
        engine.Frame(1.0 / 60);
        // The extra frames make the physics step after the tear-down, when a body or collider left
        // behind would be used.
        engine.Frame(1.0 / 60);
        engine.Frame(1.0 / 60);
    }
    // The same once more with the crate destroyed on its own while its scene stays loaded.
    SceneObject& crate = engine.CreateObject("Crate");
    crate.AddComponent<LeavesDebris>(true);
    crate.Destroy();
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
}

TEST_F(SceneObjectTest, ADestroyedObjectStillHeldIsInNoScene)
{
    std::shared_ptr<SceneObject> held = engine.CreateObject("Held").shared_from_this();
    EXPECT_EQ(held->GetScene().Name(), "Level");
    engine.Scenes().LoadScene(1);
    engine.Scenes().UnloadSceneAsync(0);
    engine.Frame(0.1);
    EXPECT_TRUE(held->IsDestroyed());
    // The pointer keeps the object but not its scene, so GetScene has nothing left to return a
    // reference to and throws.
    EXPECT_THROW(held->GetScene(), std::logic_error);
}
