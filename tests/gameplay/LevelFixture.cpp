/*
 * Builds a small playable level in code, without a map, and wires the real level services to it.
 * The constructor creates the ground, character, camera, pause button and boot object; the Place
 * methods then add what a test needs, and Build() creates the services, registers them and runs
 * one frame. From then on the boot object runs the service container every frame, so stepping the
 * engine drives the whole level. Calling Build() last matters, because the services take the coins
 * gathered so far and the scene objects find their services in that first frame.
 */
#include "gameplay/LevelFixture.h"

#include "core/Levels/LevelConstants.h"
#include "gameplay/Bonuses/DoubleJumpBonus.h"
#include "gameplay/Bonuses/MagnetBonus.h"
#include "gameplay/Levels/EndLevelTrigger.h"
#include "gameplay/Levels/Obstacle.h"
#include "gameplay/Motion/HorizontalMoveService.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace Morvane::Tests {

using namespace Source::Scripts;
using Infrastructure::Services;

namespace {

// Enough of the character's animation for the parameters to take effect.
std::shared_ptr<platform::AnimatorController> CharacterController()
{
    // Run and Idle follow the IsRunning flag both ways. Win and Death can be entered from any
    // state by their triggers and have no transition back to running, so a test can still see them
    // some time after the level ended.
    const auto json = platform::Json::Parse(R"({
        "parameters": [{"name": "IsRunning", "kind": "bool"}, {"name": "IsGrounded", "kind": "bool"},
                       {"name": "Win", "kind": "trigger"}, {"name": "Death", "kind": "trigger"}],
        "states": [{"name": "Idle", "transitions": [{"to": "Run", "when": [{"bool": "IsRunning", "is": true}]}]},
                   {"name": "Run", "transitions": [{"to": "Idle", "when": [{"bool": "IsRunning", "is": false}]}]},
                   {"name": "Win"}, {"name": "Death"}],
        "anyState": [{"to": "Win", "when": [{"trigger": "Win"}]}, {"to": "Death", "when": [{"trigger": "Death"}]}]
    })");
    // The states above name no resources, so an empty store is enough to build the controller.
    platform::ResourceStore none;
    return platform::AnimatorController::FromContent(*json, none);
}

// Makes a box that reports overlaps without blocking, centred on the given point, and returns its
// object so that the caller can attach the component that gives it a meaning.
platform::SceneObject& Trigger(platform::Engine& engine, const char* name, platform::Vector2 at, platform::Vector2 size)
{
    platform::SceneObject& object = engine.CreateObject(name);
    object.SetPosition({at.x, at.y, 0});
    auto& box = object.AddComponent<platform::BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(true);
    box.SetLayer("Trigger");
    return object;
}

} // namespace

LevelFixture::LevelFixture()
{
    cache->SetCurrentLevelId("1-1");

    platform::SceneObject& ground = engine.CreateObject("Ground");
    // Position is the centre of the box: 90 ± 100 gives the ground's ends at -10 and 190, and -0.5
    // + 0.5 puts its top at 0.
    ground.SetPosition({90, -0.5f, 0});
    auto& groundBox = ground.AddComponent<platform::BoxCollider2D>();
    groundBox.SetSize({200, 1});
    groundBox.SetLayer("Ground");

    playerObject = &engine.CreateObject("Player");
    // Half the capsule's height of 1.2, so the character starts with its feet exactly on the
    // ground instead of falling or overlapping it.
    playerObject->SetPosition({0, 0.6f, 0});
    auto& body = playerObject->AddComponent<platform::Rigidbody2D>();
    // Keeps the capsule upright; contacts could otherwise tip it over and change its height above
    // the ground.
    body.SetFixedRotation(true);
    auto& capsule = playerObject->AddComponent<platform::CapsuleCollider2D>();
    capsule.SetSize({0.6f, 1.2f});
    capsule.SetLayer("Player");
    // Each look is a child object with its own animator and its own controller, so parameters set
    // on one do not show on another. Only the default look starts active.
    auto look = [&](const char* name, bool shown) {
        platform::SceneObject& child = playerObject->CreateChild(name);
        auto& animator = child.AddComponent<platform::Animator>();
        animator.SetController(CharacterController());
        child.SetActive(shown);
        return &animator;
    };
    defaultLook = look("Default", true);
    doubleJumpLook = look("DoubleJump", false);
    magnetLook = look("Magnet", false);
    // Created after the looks because it receives their animators, and before the player, which
    // takes the appearance by reference.
    appearance = &playerObject->AddComponent<Main::Player::PlayerAppearance>(defaultLook, doubleJumpLook, magnetLook);
    player = &playerObject->AddComponent<Main::Player::Player>(*appearance);

    camera = &engine.CreateObject("Camera");
    camera->AddComponent<Main::Other::SmoothFollow>(platform::Vector3{5, 3, -10});

    platform::SceneObject& pause = engine.CreateObject("PauseButton");
    // The bounds are the same member TapButton() aims at: their centre is (1790, 100), while
    // TapPlayfield() hits (960, 600), clear of the button.
    pause.AddComponent<platform::Button>().SetBounds(buttonBounds);

    platform::SceneObject& bootObject = engine.CreateObject("MainSceneBootStrap");
    boot = &bootObject.AddComponent<TestLevelBoot>();
}

void LevelFixture::PlaceObstacle(float x) { Trigger(engine, "Obstacle", {x, 0.5f}, {0.5f, 1}).AddComponent<Main::Obstacle>(); }

// Centred at 5 with a height of 10, the finish reaches from the ground to y = 10, so that a jump
// does not carry the character over it.
void LevelFixture::PlaceFinish(float x) { Trigger(engine, "Finish", {x, 5}, {1, 10}).AddComponent<Main::Services::EndLevelTrigger>(); }

// Unlike the boxes, a coin has a circle and the PickUp layer. At the default height of 0.8 it
// covers 0.5 to 1.1, within the reach of a character standing between 0 and 1.2.
Main::Coin& LevelFixture::PlaceCoin(float x, float y)
{
    platform::SceneObject& object = engine.CreateObject("Coin");
    object.SetPosition({x, y, 0});
    auto& circle = object.AddComponent<platform::CircleCollider2D>();
    circle.SetRadius(0.3f);
    circle.SetTrigger(true);
    circle.SetLayer("PickUp");
    auto& coin = object.AddComponent<Main::Coin>(circle, nullptr, nullptr);
    // Build() hands these handles to the pick radius service, so a coin has to be listed here
    // before that.
    coins.push_back(object.GetComponentHandle<Main::Coin>());
    return coin;
}

void LevelFixture::PlaceMagnet(float x) { Trigger(engine, "Magnet", {x, 5}, {0.5f, 10}).AddComponent<Main::Bonuses::MagnetBonusView>(); }

void LevelFixture::PlaceDoubleJump(float x)
{
    Trigger(engine, "DoubleJump", {x, 5}, {0.5f, 10}).AddComponent<Main::Bonuses::DoubleJumpBonusView>();
}

// The order follows the constructors: each service is created after those it receives. Start and
// triggers come first, the end of the level needs both, bonuses need the end, jumping needs
// bonuses, and movement needs jumping. Changing the order would pass on pointers that are still
// null.
void LevelFixture::Build()
{
    auto& container = Services::Container();
    // Casts the boot component's own shared pointer sideways to its second base, so the runner
    // shares ownership of the existing component instead of creating another owner for it.
    auto runner = std::dynamic_pointer_cast<Infrastructure::ICoroutineRunner>(boot->shared_from_this());
    container.RegisterSingle<Infrastructure::ICoroutineRunner>(runner);
    startLevel = std::make_shared<Main::Services::StartLevelService>(input, engine.Input());
    container.RegisterSingle<Main::Services::IStartLevelService>(startLevel);
    triggers = std::make_shared<Main::Services::TriggerService>(*player);
    container.RegisterSingle<Main::Services::ITriggerService>(triggers);
    auto horizontal = std::make_shared<Main::Services::HorizontalMoveService>(playerData);
    container.RegisterSingle<Main::Services::IHorizontalMoveService>(horizontal);
    // The container knows the service by its interface, while the fixture keeps the concrete
    // object. Tests can therefore unregister it and still ask this object how the level ended.
    endLevel = std::make_shared<Main::Services::EndLevelService>(Main::Services::EndLevelService::Parameters{
        health, triggers, sound, music, runner, cache, startLevel, Main::Levels::LevelConstants::AttemptsPerLevel});
    container.RegisterSingle<Main::Services::IEndLevelService>(endLevel);
    bonuses = std::make_shared<Main::Bonuses::BonusService>(Main::Bonuses::BonusService::Parameters{
        triggers, startLevel, endLevel, sound, playerData->DoubleJumpBonusConfig, playerData->MagnetBonusConfig, &engine.Time()});
    container.RegisterSingle<Main::Bonuses::IBonusService>(bonuses);
    jump = std::make_shared<Main::Services::JumpService>(Main::Services::JumpService::Parameters{input, bonuses, startLevel, endLevel,
        playerData, playerObject->GetComponentHandle<platform::Rigidbody2D>(),
        playerObject->GetComponentHandle<platform::CapsuleCollider2D>(), sound, &engine});
    container.RegisterSingle<Main::Services::IJumpService>(jump);
    movement = std::make_shared<Main::Services::PlayerMoveService>(Main::Services::PlayerMoveService::Parameters{horizontal, jump,
        startLevel, endLevel, playerObject->GetComponentHandle<Main::Player::Player>(),
        playerObject->GetComponentHandle<platform::Rigidbody2D>(), camera->GetComponentHandle<Main::Other::SmoothFollow>(),
        &engine.Physics()});
    container.RegisterSingle<Main::Services::IPlayerMoveService>(movement);
    // Comes last: it takes the bonuses, the start and end services and the coins placed so far.
    coinRadius = std::make_shared<Main::Bonuses::CoinsPickRadiusAdjustService>(
        Main::Bonuses::CoinsPickRadiusAdjustService::Parameters{bonuses, startLevel, endLevel, playerData->MagnetBonusConfig, coins, playerObject->GetHandle()});
    container.RegisterSingle<Main::Bonuses::ICoinsPickRadiusAdjustService>(coinRadius);
    // Scene objects look their services up before their first frame.
    Frames(1);
}

} // namespace Morvane::Tests
