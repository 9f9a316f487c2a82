/*
 * Assembles a running level in one constructor: an empty scene, an object for each map item, the
 * character, and then the services that play the level. Services find each other through
 * constructor arguments, and scene objects find them through the shared service container. A frame
 * goes from the engine to the boot object, which runs the container. Since building and destroying
 * a level both clear that container, two levels must not be alive at once. The constructor runs
 * one frame itself, so the caller's first frame is not the engine's first.
 */
#include "level/GameLevel.h"

#include <vector>

#include "core/ICoroutineRunner.h"
#include "core/Levels/LevelConstants.h"
#include "core/Services.h"
#include "core/Services/RuntimeCacheService.h"
#include "gameplay/Bonuses/BonusService.h"
#include "gameplay/Bonuses/CoinsPickRadiusAdjustService.h"
#include "gameplay/Bonuses/DoubleJumpBonus.h"
#include "gameplay/Bonuses/MagnetBonus.h"
#include "gameplay/Levels/EndLevelService.h"
#include "gameplay/Levels/EndLevelTrigger.h"
#include "gameplay/Levels/Obstacle.h"
#include "gameplay/Levels/StartLevelService.h"
#include "gameplay/Levels/TriggerService.h"
#include "gameplay/Motion/HorizontalMoveService.h"
#include "gameplay/Motion/JumpService.h"
#include "gameplay/Motion/PlayerMoveService.h"
#include "gameplay/Motion/SmoothFollow.h"
#include "gameplay/Pickups/Coin.h"
#include "gameplay/Player/Player.h"
#include "gameplay/Player/PlayerAppearance.h"
#include "gameplay/Services/HealthService.h"
#include "gameplay/Services/InputService.h"
#include "gameplay/Services/MusicService.h"
#include "gameplay/Services/SoundService.h"
#include "platform/Animator.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/ManualClock.h"

namespace Morvane::Bench {

using namespace Source::Scripts;
using Infrastructure::Services;

namespace {

// The level scene's boot object: the scene's routine runner, and the step that runs the
// services every frame.
class LevelBoot : public platform::Component, public Infrastructure::ICoroutineRunner {
public:
    // Routines are started on this component, while the services that need them know just the
    // ICoroutineRunner interface.
    platform::RoutineHandle StartCoroutine(platform::Routine routine) override { return StartRoutine(std::move(routine)); }
    void StopCoroutine(platform::RoutineHandle handle) override { StopRoutine(handle); }

protected:
    // This call ties the services to the engine's frames. Without a boot object in the scene the
    // map and character would exist, but nothing here would run the container.
    void OnFrame() override { Services::Container().Run(); }
};

// The character's states as far as the services set parameters; no clips, as nothing is drawn.
std::shared_ptr<platform::AnimatorController> CharacterController()
{
    // IsGrounded and DoubleJump appear in no transition, so setting them changes no state. Win and
    // Death are reached from any state and list no way back. The text has to stay valid JSON,
    // because the parsed result is dereferenced without a check.
    const auto json = platform::Json::Parse(R"({
        "parameters": [{"name": "IsRunning", "kind": "bool"}, {"name": "IsGrounded", "kind": "bool"},
                       {"name": "DoubleJump", "kind": "trigger"}, {"name": "Win", "kind": "trigger"},
                       {"name": "Death", "kind": "trigger"}],
        "states": [{"name": "Idle", "transitions": [{"to": "Run", "when": [{"bool": "IsRunning", "is": true}]}]},
                   {"name": "Run", "transitions": [{"to": "Idle", "when": [{"bool": "IsRunning", "is": false}]}]},
                   {"name": "Win"}, {"name": "Death"}],
        "anyState": [{"to": "Win", "when": [{"trigger": "Win"}]}, {"to": "Death", "when": [{"trigger": "Death"}]}]
    })");
    // An empty store is enough, since the states above name no clips to look up.
    platform::ResourceStore none;
    return platform::AnimatorController::FromContent(*json, none);
}

} // namespace

GameLevel::GameLevel(const BenchMap& map, std::shared_ptr<platform::ResourceStore> content)
    : _engine(platform::headless::Devices(), content)
{
    auto& container = Services::Container();
    // Services left by an earlier level would point into an engine that is gone, so the container
    // starts out empty.
    container.Clear();
    // The engine and the health service get the same clock, so both go by one time.
    auto clock = std::make_shared<platform::headless::ManualClock>();
    _engine.SetClock(clock);
    // The scene's builder places nothing. Loading it gives the engine a current scene, and the
    // objects are then created one by one below from the map.
    _engine.Scenes().Register(2, "MainScene", [](platform::Scene&) {});
    _engine.Scenes().LoadScene(2);
    _assets = std::make_shared<Infrastructure::AssetsProviding::AssetsProvider>(_engine.SharedResources());
    // One set of player data serves the move, jump and bonus services, so they work from the same
    // configuration.
    auto playerData = _assets->Load<Configs::PlayerData>();

    // What start-up registers before a level.
    auto cache = std::make_shared<Source::Scripts::Services::RuntimeCacheService>(Progress::PlayerProgressData::New("bench", "", ""),
        Source::Scripts::Services::GameMode::Default);
    cache->SetCurrentLevelId("1-1");
    auto input = std::make_shared<Source::Scripts::Services::InputService>(_engine.Input());
    auto health = std::make_shared<Source::Scripts::Services::HealthService>(cache, clock);
    // Music and sound are not registered in the container, and neither is the cache; they go
    // straight to the services that take them as arguments.
    auto music = std::make_shared<Source::Scripts::Services::MusicService>(_assets, _engine);
    auto sound = std::make_shared<Source::Scripts::Services::SoundService>(_assets, _engine);
    container.RegisterSingle<Source::Scripts::Services::IInputService>(input);
    container.RegisterSingle<Source::Scripts::Services::IHealthService>(health);

    // The map.
    std::vector<platform::Handle<Main::Coin>> coins;
    for (const MapItem& item : map.items) {
        // Here an item costs a scene object with its own collider, where BareBox2dLevel adds a
        // fixture to one shared body. That is part of the difference between the two.
        platform::SceneObject& object = _engine.CreateObject("MapItem");
        object.SetPosition({item.at.x, item.at.y, 0});
        // Gives the current object the collider its item asks for, a circle using half of size.x
        // or a box using the full size, and returns it as the common base. The kinds below choose
        // the layer and whether it is a trigger.
        auto shape = [&](const char* layer, bool trigger) -> platform::Collider2D& {
            platform::Collider2D* collider = nullptr;
            if (item.round) {
                auto& circle = object.AddComponent<platform::CircleCollider2D>();
                circle.SetRadius(item.size.x / 2);
                collider = &circle;
            } else {
                auto& box = object.AddComponent<platform::BoxCollider2D>();
                box.SetSize(item.size);
                collider = &box;
            }
            collider->SetTrigger(trigger);
            collider->SetLayer(layer);
            return *collider;
        };
        switch (item.kind) {
        case MapItemKind::Ground:
            shape("Ground", false);
            break;
        case MapItemKind::Coin: {
            // The cast relies on coins being round, because shape() makes a box otherwise. Both
            // SyntheticMap and MapOfLevel mark their coins as round, and a new source of maps has
            // to do the same.
            auto& circle = static_cast<platform::CircleCollider2D&>(shape("PickUp", true));
            object.AddComponent<Main::Coin>(circle, nullptr, nullptr);
            // The handles are gathered for the pick radius service, which is made at the end, when
            // the list is complete.
            coins.push_back(object.GetComponentHandle<Main::Coin>());
            break;
        }
        case MapItemKind::Obstacle:
            shape("Trigger", true);
            object.AddComponent<Main::Obstacle>();
            break;
        case MapItemKind::Magnet:
            shape("Trigger", true);
            object.AddComponent<Main::Bonuses::MagnetBonusView>();
            break;
        case MapItemKind::DoubleJump:
            shape("Trigger", true);
            object.AddComponent<Main::Bonuses::DoubleJumpBonusView>();
            break;
        case MapItemKind::Finish:
            shape("Trigger", true);
            object.AddComponent<Main::Services::EndLevelTrigger>();
            break;
        case MapItemKind::TouchArea:
            // A touch area gets a collider but no gameplay component, so it takes part in the
            // physics without giving the player anything.
            shape("PickUp", true);
            break;
        }
    }

    // The character with its three looks, the camera and the interface.
    _character = &_engine.CreateObject("Player");
    // Map positions are centres and the capsule is centred on its object, so the start goes in
    // unchanged.
    _character->SetPosition({map.start.x, map.start.y, 0});
    auto& body = _character->AddComponent<platform::Rigidbody2D>();
    body.SetFixedRotation(true);
    auto& capsule = _character->AddComponent<platform::CapsuleCollider2D>();
    capsule.SetSize(CharacterSize);
    capsule.SetLayer("Player");
    // Each look is a child object with its own animator and its own controller. The returned
    // pointer belongs to the child, which lives as long as the character. Just the default look
    // starts out active.
    auto look = [&](const char* name, bool shown) {
        platform::SceneObject& child = _character->CreateChild(name);
        auto& animator = child.AddComponent<platform::Animator>();
        animator.SetController(CharacterController());
        child.SetActive(shown);
        return &animator;
    };
    platform::Animator* defaultLook = look("Default", true);
    platform::Animator* doubleJumpLook = look("DoubleJump", false);
    platform::Animator* magnetLook = look("Magnet", false);
    // The appearance comes before the player, which takes a reference to it.
    auto& appearance = _character->AddComponent<Main::Player::PlayerAppearance>(defaultLook, doubleJumpLook, magnetLook);
    auto& player = _character->AddComponent<Main::Player::Player>(appearance);
    platform::SceneObject& camera = _engine.CreateObject("Camera");
    camera.AddComponent<Main::Other::SmoothFollow>(platform::Vector3{5, 3, -10});
    // TapWhenDue taps at x = 960, well to the left of this button, so the scripted taps do not
    // land on it.
    _engine.CreateObject("PauseButton").AddComponent<platform::Button>().SetBounds({1700, 40, 180, 120});
    auto& boot = _engine.CreateObject("MainSceneBootStrap").AddComponent<LevelBoot>();

    // The level services, in the level scene's order.
    auto runner = std::dynamic_pointer_cast<Infrastructure::ICoroutineRunner>(boot.shared_from_this());
    // The runner is the boot component itself, cast across from its own shared pointer. Wrapping
    // its address in a new shared pointer would give it a second owner and delete it twice.
    container.RegisterSingle<Infrastructure::ICoroutineRunner>(runner);
    // From here the order follows the dependencies: the end of the level needs the triggers and
    // the start, the bonuses need the end, the jump needs the bonuses, and the movement needs the
    // jump. A service moved up would be given a pointer that does not exist yet.
    auto startLevel = std::make_shared<Main::Services::StartLevelService>(input, _engine.Input());
    container.RegisterSingle<Main::Services::IStartLevelService>(startLevel);
    auto triggers = std::make_shared<Main::Services::TriggerService>(player);
    container.RegisterSingle<Main::Services::ITriggerService>(triggers);
    auto horizontal = std::make_shared<Main::Services::HorizontalMoveService>(playerData);
    container.RegisterSingle<Main::Services::IHorizontalMoveService>(horizontal);
    auto endLevel = std::make_shared<Main::Services::EndLevelService>(Main::Services::EndLevelService::Parameters{
        health, triggers, sound, music, runner, cache, startLevel, Main::Levels::LevelConstants::AttemptsPerLevel});
    container.RegisterSingle<Main::Services::IEndLevelService>(endLevel);
    // The bonuses hold a pointer to the engine's time, as the jump and movement services hold
    // pointers to the engine and its physics. The engine therefore has to outlive them.
    auto bonuses = std::make_shared<Main::Bonuses::BonusService>(Main::Bonuses::BonusService::Parameters{
        triggers, startLevel, endLevel, sound, playerData->DoubleJumpBonusConfig, playerData->MagnetBonusConfig, &_engine.Time()});
    container.RegisterSingle<Main::Bonuses::IBonusService>(bonuses);
    auto jump = std::make_shared<Main::Services::JumpService>(Main::Services::JumpService::Parameters{input, bonuses, startLevel,
        endLevel, playerData, _character->GetComponentHandle<platform::Rigidbody2D>(),
        _character->GetComponentHandle<platform::CapsuleCollider2D>(), sound, &_engine});
    container.RegisterSingle<Main::Services::IJumpService>(jump);
    auto movement = std::make_shared<Main::Services::PlayerMoveService>(Main::Services::PlayerMoveService::Parameters{horizontal,
        jump, startLevel, endLevel, _character->GetComponentHandle<Main::Player::Player>(),
        _character->GetComponentHandle<platform::Rigidbody2D>(), camera.GetComponentHandle<Main::Other::SmoothFollow>(),
        &_engine.Physics()});
    container.RegisterSingle<Main::Services::IPlayerMoveService>(movement);
    // Takes the coin handles from the map loop along with the character's, so it can be made only
    // after both exist.
    auto coinRadius = std::make_shared<Main::Bonuses::CoinsPickRadiusAdjustService>(
        Main::Bonuses::CoinsPickRadiusAdjustService::Parameters{bonuses, startLevel, endLevel, playerData->MagnetBonusConfig, coins, _character->GetHandle()});
    container.RegisterSingle<Main::Bonuses::ICoinsPickRadiusAdjustService>(coinRadius);

    // Made once the services are registered and before the first frame, so that frame already runs
    // with the tally in place.
    _tally = std::make_unique<RunTally>();
    // Scene objects look their services up before their first frame.
    Frame();
}

GameLevel::~GameLevel()
{
    _tally.reset(); // before the services it counts on
    // Members are destroyed after this body, so clearing here lets go of the container's services
    // while the engine they point into still exists.
    Services::Container().Clear();
}

// The result is not checked for null because the constructor gives the character its rigid body.
// The value has the form BareBox2dLevel::Step takes, so the same motion can be given to the bare
// world.
platform::Vector2 GameLevel::CharacterVelocity() const { return _character->GetComponent<platform::Rigidbody2D>()->Velocity(); }

// Drops the depth, leaving a centre that compares directly with BareBox2dLevel's.
platform::Vector2 GameLevel::CharacterPosition() const { return _character->Position().XY(); }

} // namespace Morvane::Bench
