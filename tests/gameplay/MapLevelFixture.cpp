/*
 * Assembles a playable level from a small map file, without going through the scene switch. The
 * constructor prepares what does not depend on the map: a catalogue with one stage, the camera,
 * the backdrop container, the blackout and the countdown. UseMap reads a map and files it in the
 * engine's store; Build then creates the level and the player and constructs the services,
 * registering each in the shared container. The objects used along the way, such as the cache, the
 * input and the health service, come from the base fixture. A test makes its choices of map and
 * backdrop images first and calls Build after them.
 */
#include "gameplay/MapLevelFixture.h"

#include <fstream>
#include <sstream>

#include "core/Levels/LevelConstants.h"
#include "core/Levels/LevelsExtensions.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "gameplay/Motion/HorizontalMoveService.h"
#include "gameplay/Motion/SmoothFollow.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace Morvane::Tests {

using namespace Source::Scripts;
using Infrastructure::Services;

std::filesystem::path TestMapsDir() { return std::filesystem::path(MORVANE_TESTS_DIR) / "gameplay" / "maps"; }

MapLevelFixture::MapLevelFixture()
{
    // One stage of one level, whose map each test chooses.
    levelData = std::make_shared<Configs::LevelData>();
    // The stage below holds this same object, so the map path that UseMap sets later is also seen
    // through the catalogue.
    levelData->Id = "t-1";
    levelData->Map = "Maps/run";
    auto stage = std::make_shared<Configs::StageData>();
    stage->Id = "stage-1";
    stage->LevelData = MakeArray<std::shared_ptr<Configs::LevelData>>({levelData});
    auto stages = std::make_shared<platform::ResourceStore>();
    stages->AddRecord<Configs::StageData>("Configs/Stages/01-test", stage);
    // The catalogue is set for the whole process, not for this fixture, so the destructor has to
    // take it back.
    Main::Levels::LevelsExtensions::UseContent(stages);

    balance = std::make_shared<Main::Services::BalanceService>(cache);
    factory = std::make_shared<Infrastructure::GameFactory::GameFactory>(assets, cache, engine);

    // The level scene's layout, as far as these tests need it.
    _camera = &engine.CreateObject("Camera");
    // Build hands this component to the movement service, so it must exist on the camera before
    // then.
    _camera->AddComponent<Main::Other::SmoothFollow>(platform::Vector3{5, 0, -10});
    _backgroundContainer = &engine.CreateObject("Background");
    _segment = platform::Template{"Segment", [](platform::SceneObject& root) {
                                      root.AddComponent<platform::SpriteRenderer>().SetLayer(platform::SortingLayer::Background);
                                  }};
    platform::SceneObject& blackoutObject = engine.CreateObject("Blackout");
    blackoutSprite = &blackoutObject.AddComponent<platform::SpriteRenderer>();
    // Black with zero alpha: the sprite is there but invisible until something fades it in.
    blackoutSprite->SetColor({0, 0, 0, 0});
    blackout = &blackoutObject.AddComponent<Main::Other::Blackout>(0.5f, std::vector<platform::SpriteRenderer*>{blackoutSprite});
    platform::SceneObject& countdownObject = engine.CreateObject("Countdown");
    countdownText = &countdownObject.AddComponent<platform::TextLabel>();
    countdownObject.AddComponent<platform::Image>();
    countdownPulse = &countdownObject.AddComponent<platform::ClipAnimation>(platform::AnimationClip{"pulse",
        {engine.Resources().LoadSprite("Sprites/Level/coin"), engine.Resources().LoadSprite("Sprites/Level/magnet")}, 2, true});
    // The timer takes a reference to the label and a pointer to the pulse, so both components are
    // added before it. The object is switched off only once it is complete, and tests find the
    // countdown hidden.
    countdown = &countdownObject.AddComponent<Main::Other::CountdownTimer>(*countdownText, countdownPulse);
    countdownObject.SetActive(false);
    platform::SceneObject& bootObject = engine.CreateObject("MainSceneBootStrap");
    _boot = &bootObject.AddComponent<TestLevelBoot>();
}

// Without this, a later test in the same process would still find this fixture's stage.
MapLevelFixture::~MapLevelFixture() { Main::Levels::LevelsExtensions::UseContent(nullptr); }

void MapLevelFixture::UseMap(const std::string& name)
{
    // A file that cannot be opened raises no exception; the text just stays empty.
    std::ifstream file(TestMapsDir() / (name + ".tmj"));
    std::stringstream text;
    text << file.rdbuf();
    auto read = Main::Levels::LevelMapLoader::Read(text.str(), "Maps/" + name + ".tmj");
    // A failed assertion leaves this function only. The caller goes on, and levelData still has
    // its former map path.
    ASSERT_TRUE(read.Map) << read.Error;
    levelData->Map = "Maps/" + name;
    Main::Levels::LevelMapLoader::Keep(engine.Resources(), levelData->Map, read.Map);
}

// The condition is tested before each frame and once more after the last. At 60 frames a second,
// 0.5 seconds means up to 30 frames and 31 tests. A condition that already holds costs no frame,
// and a time under one frame, such as 0.01, gives a single test.
bool MapLevelFixture::RunUntil(const std::function<bool()>& condition, double seconds)
{
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        if (condition())
            return true;
        Frames(1);
    }
    return condition();
}

void MapLevelFixture::Build()
{
    // A map that UseMap has already kept is used as it is. Otherwise the name is what follows the
    // slash, so the default "Maps/run" reads run.tmj.
    if (!engine.Resources().FindTemplate(levelData->Map))
        UseMap(levelData->Map.substr(levelData->Map.find('/') + 1));
    auto& container = Services::Container();
    map = &factory->CreateLevel(levelData);
    player = &factory->CreatePlayer();
    // The level comes first because the player's starting position is taken from its spawn point.
    PlayerObject().SetPosition(map->PlayerSpawnPoint()->Position());
    auto body = PlayerObject().GetComponentHandle<platform::Rigidbody2D>();
    auto capsule = PlayerObject().GetComponentHandle<platform::CapsuleCollider2D>();

    // The runner shares ownership with the boot object. A new shared pointer made from the raw
    // _boot would be a second, independent owner and would delete the object twice.
    auto runner = std::dynamic_pointer_cast<Infrastructure::ICoroutineRunner>(_boot->shared_from_this());
    container.RegisterSingle<Infrastructure::ICoroutineRunner>(runner);
    startLevel = std::make_shared<Main::Services::StartLevelService>(input, engine.Input());
    container.RegisterSingle<Main::Services::IStartLevelService>(startLevel);
    triggers = std::make_shared<Main::Services::TriggerService>(*player);
    container.RegisterSingle<Main::Services::ITriggerService>(triggers);
    auto horizontal = std::make_shared<Main::Services::HorizontalMoveService>(playerData);
    container.RegisterSingle<Main::Services::IHorizontalMoveService>(horizontal);
    coinsCollect = std::make_shared<Main::Services::CoinsCollectService>(*player, balance, sound, cache, engine.SharedResources());
    container.RegisterSingle<Main::Services::ICoinsCollectService>(coinsCollect);
    // From here on the order follows the constructors: the end of the level needs the triggers and
    // the start service, the bonuses need the end, the jump needs the bonuses, and the movement
    // needs the jump. Moving a block up would pass a null pointer on.
    endLevel = std::make_shared<Main::Services::EndLevelService>(Main::Services::EndLevelService::Parameters{
        health, triggers, sound, music, runner, cache, startLevel, Main::Levels::LevelConstants::AttemptsPerLevel});
    container.RegisterSingle<Main::Services::IEndLevelService>(endLevel);
    bonuses = std::make_shared<Main::Bonuses::BonusService>(Main::Bonuses::BonusService::Parameters{
        triggers, startLevel, endLevel, sound, playerData->DoubleJumpBonusConfig, playerData->MagnetBonusConfig, &engine.Time()});
    container.RegisterSingle<Main::Bonuses::IBonusService>(bonuses);
    jump = std::make_shared<Main::Services::JumpService>(
        Main::Services::JumpService::Parameters{input, bonuses, startLevel, endLevel, playerData, body, capsule, sound, &engine});
    container.RegisterSingle<Main::Services::IJumpService>(jump);
    movement = std::make_shared<Main::Services::PlayerMoveService>(Main::Services::PlayerMoveService::Parameters{horizontal, jump,
        startLevel, endLevel, PlayerObject().GetComponentHandle<Main::Player::Player>(), body,
        _camera->GetComponentHandle<Main::Other::SmoothFollow>(), &engine.Physics()});
    container.RegisterSingle<Main::Services::IPlayerMoveService>(movement);
    auto coinRadius = std::make_shared<Main::Bonuses::CoinsPickRadiusAdjustService>(Main::Bonuses::CoinsPickRadiusAdjustService::Parameters{
        bonuses, startLevel, endLevel, playerData->MagnetBonusConfig, map->Coins(), PlayerObject().GetHandle()});
    container.RegisterSingle<Main::Bonuses::ICoinsPickRadiusAdjustService>(coinRadius);
    // The looping images are handed over at this point, so a test fills backgroundLoop before it
    // calls Build.
    background = std::make_shared<Main::Services::BackgroundScrollService>(Main::Services::BackgroundScrollService::Parameters{_segment,
        _backgroundContainer->GetHandle(), _camera->GetHandle(), map->PlayerSpawnPoint()->GetHandle(), map->EndLevelTrigger()->Owner().GetHandle(),
        nullptr, backgroundLoop, nullptr});
    container.RegisterSingle<Main::Services::IBackgroundScrollService>(background);
    boxes = std::make_shared<Main::Bonuses::BonusBoxService>(Main::Bonuses::BonusBoxService::Parameters{triggers, health, balance, cache, sound});
    container.RegisterSingle<Main::Bonuses::IBonusBoxService>(boxes);
    // The pause gets its list of pausable services here: movement, jump and bonuses. A further
    // service that should stand still during a pause has to be added to it.
    pause = std::make_shared<Main::Services::PauseService>(countdown->Owner().GetComponentHandle<Main::Other::CountdownTimer>(), runner,
        std::vector<std::shared_ptr<Main::Services::IPauseable>>{movement, jump, bonuses});
    container.RegisterSingle<Main::Services::IPauseService>(pause);
    // Built last because it takes the most of what came before, among it the pause, the backdrop
    // and the movement.
    revive = std::make_shared<Main::Services::ReviveService>(Main::Services::ReviveService::Parameters{endLevel, pause, bonuses, jump,
        background, map->PlayerSpawnPoint()->GetHandle(), PlayerObject().GetComponentHandle<Main::Player::Player>(),
        blackout->Owner().GetComponentHandle<Main::Other::Blackout>(), map->Owner().GetComponentHandle<Main::Levels::LevelMap>(), runner, music,
        sound, movement});
    container.RegisterSingle<Main::Services::IReviveService>(revive);
    music->PlayMusicForStage(cache->CurrentStageId());
    // Build steps no frame before this one, so the registrations are complete when the scene
    // objects first look for a service.
    Frames(1);
}

} // namespace Morvane::Tests
