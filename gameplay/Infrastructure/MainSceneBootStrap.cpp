/*
 * Builds a playable level when the boot object is created, then steps the service container each
 * frame once that has succeeded. The constructor turns the layout's raw pointers into handles;
 * Assemble reads the handed-over record from the runtime cache, has the factory build the map and
 * the character, and creates services that take earlier ones as arguments, so their order is a
 * dependency order. Registrations remembers the keys added on the way. An exception in Assemble
 * takes those keys back, destroys what was built and ends in Fail, whose button leads through
 * ReturnToMenu to SwitchToMenu.
 */
#include "gameplay/Infrastructure/MainSceneBootStrap.h"

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/AssetsProviding/IAssetsProvider.h"
#include "core/Configs/PlayerData.h"
#include "core/ErrorHandling/ErrorHandler.h"
#include "core/Levels/LevelConstants.h"
#include "core/Levels/LevelsExtensions.h"
#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Background/BackgroundScrollService.h"
#include "gameplay/Bonuses/BonusBoxService.h"
#include "gameplay/Bonuses/BonusService.h"
#include "gameplay/Bonuses/CoinsPickRadiusAdjustService.h"
#include "gameplay/Bonuses/IPromoCodesService.h"
#include "gameplay/Bonuses/PromoCodesCollectService.h"
#include "gameplay/GameFactory/IGameFactory.h"
#include "gameplay/Infrastructure/EngineClock.h"
#include "gameplay/Levels/EndLevelService.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Levels/StartLevelService.h"
#include "gameplay/Levels/TriggerService.h"
#include "gameplay/Motion/HorizontalMoveService.h"
#include "gameplay/Motion/JumpService.h"
#include "gameplay/Motion/PlayerMoveService.h"
#include "gameplay/Other/HandleOf.h"
#include "gameplay/Pickups/CoinsCollectService.h"
#include "gameplay/Player/Player.h"
#include "gameplay/Services/IBalanceService.h"
#include "gameplay/Services/IHealthService.h"
#include "gameplay/Services/IInputService.h"
#include "gameplay/Services/IMusicService.h"
#include "gameplay/Services/ISoundService.h"
#include "gameplay/Services/PauseService.h"
#include "gameplay/Services/ReviveService.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "progress/ISaveLoadService.h"
#include "progress/ProgressWriteService.h"
#include "remote/IRemoteDataProvider.h"

namespace Source::Scripts::Infrastructure {
namespace {

namespace Bonuses = Main::Bonuses;
namespace Levels = Main::Levels;
namespace Level = Main::Services;
using Scripts::Services::IRuntimeCacheService;

// Refuses a null part by name, as in "The level scene's title label is not set". It runs in the
// constructor's initialisers, so a missing part throws before OnCreate and never reaches Fail.
template <class T>
platform::Handle<T> Required(T* part, const char* what)
{
    if (!part)
        throw std::invalid_argument(std::string("The level scene's ") + what + " is not set");
    return Main::Other::HandleOf(*part);
}

// Null becomes an empty handle instead of an error, for the parts a layout may leave out. A caller
// that does need the object has to check the pointer itself, as the constructor does for the
// backdrop container.
platform::Handle<platform::SceneObject> ObjectHandle(platform::SceneObject* object)
{
    return object ? object->GetHandle() : platform::Handle<platform::SceneObject>();
}

// The keys the assembly has registered so far, so that a step that fails takes them back and
// leaves the container as the scene found it.
class Registrations {
public:
    // There is no destructor that undoes anything: on success this object simply goes and the
    // services stay registered. Only an explicit TakeBack removes them.
    explicit Registrations(Services& services) : _services(services) {}
    // A copy would hold the same undo steps and could unregister the keys twice.
    Registrations(const Registrations&) = delete;
    Registrations& operator=(const Registrations&) = delete;

    // TService is the key and is named by the caller; Implementation is deduced, and the concrete
    // type is returned so that later services can be given it without a lookup in the container.
    template <class TService, class Implementation>
    std::shared_ptr<Implementation> Add(std::shared_ptr<Implementation> service)
    {
        _services.RegisterSingle<TService>(service);
        // Noted after the registration, so one that throws leaves no undo step for a key that was
        // never added. The step captures the container, not this object.
        _undo.emplace_back([&services = _services] { services.Unregister<TService>(); });
        return service;
    }

    // Last registered first, as a scene change would; one that fails to go does not keep the
    // others.
    void TakeBack()
    {
        while (!_undo.empty()) {
            // Moved out and popped before it runs, so a step that throws is not tried again and
            // the loop still ends. After adding A, B and C the order is C, B, A.
            const std::function<void()> undo = std::move(_undo.back());
            _undo.pop_back();
            try {
                undo();
            } catch (const std::exception& error) {
                platform::Log::Error(std::string("A level service could not be removed: ") + error.what());
            }
        }
    }

private:
    Services& _services;
    std::vector<std::function<void()>> _undo;
};

} // namespace

MainSceneBootStrap::MainSceneBootStrap(const Parts& parts)
    : _label(Required(parts.Label, "title label"))
    , _smoothFollow(Required(parts.SmoothFollow, "camera follower"))
    , _segmentTemplate(parts.SegmentTemplate)
    , _backgroundContainerTransform(ObjectHandle(parts.BackgroundContainerTransform))
    , _blackout(Required(parts.Blackout, "blackout"))
    , _mainScenePopupsHub(Required(parts.MainScenePopupsHub, "popups hub"))
    , _countdownTimer(Required(parts.CountdownTimer, "countdown timer"))
    , _levelScreens(ObjectHandle(parts.LevelScreens))
    , _failurePanel(ObjectHandle(parts.FailurePanel))
    , _backToMenuButton(Main::Other::HandleOf(parts.BackToMenuButton))
{
    // An empty list is accepted, a null entry in it is not.
    for (platform::TextLabel* text : parts.SkyTexts)
        _skyTexts.push_back(Required(text, "display text"));
    // ObjectHandle lets null through, so the backdrop container is checked here.
    if (!parts.BackgroundContainerTransform)
        throw std::invalid_argument("The level scene's backdrop container is not set");
    if (!_segmentTemplate.build)
        throw std::invalid_argument("The level scene's backdrop segment template is not set");
}

void MainSceneBootStrap::OnCreate() { Assemble(); }

void MainSceneBootStrap::OnFrame()
{
    // _services is set at the very start of Assemble and stays set after a failure, so this flag,
    // not the pointer, keeps a level that was not assembled from being stepped.
    if (_isReadyToRun)
        _services->Run();
}

void MainSceneBootStrap::Assemble()
{
    Services& services = Services::Container();
    _services = &services;
    platform::Engine& engine = GetEngine();
    // Declared outside the try block, as are laidOut and levelId, because the handler below needs
    // them.
    Registrations registrations(services);
    // The scene as the layout left it: whatever the assembly builds comes after.
    const std::size_t laidOut = Owner().GetScene().Roots().size();
    // Empty until the level's record has been read; the failure message then falls back to a
    // placeholder for the name.
    OptionalString levelId;
    try {
        // The level's objects belong to this scene, which a scene switch is still loading next
        // to the scene it leaves: make it the one new objects go to.
        engine.Scenes().SetActiveScene(Owner().GetScene());

        const auto runtimeCacheService = services.Single<IRuntimeCacheService>();
        _mainSceneData = runtimeCacheService->MainSceneData();
        // Both the record and its level are checked before either is read. The text is worded to
        // follow the colon in the message built for Fail.
        if (!_mainSceneData || !_mainSceneData->LevelData)
            throw std::runtime_error("no level was handed over to the level scene");
        const std::shared_ptr<Configs::LevelData> levelData = _mainSceneData->LevelData;
        levelId = levelData->Id;
        if (platform::TextLabel* label = _label.Get())
            label->SetText(levelData->DisplayName.value_or(""));
        if (_mainSceneData->DarkSky)
            for (const auto& text : _skyTexts)
                if (platform::TextLabel* label = text.Get())
                    label->SetColor(LightInk);

        // These services are fetched, not made here, so they never enter registrations and a
        // failed assembly leaves them in the container.
        const auto saveLoadService = services.Single<Progress::ISaveLoadService>();
        const auto gameFactory = services.Single<GameFactory::IGameFactory>();
        const auto inputService = services.Single<Scripts::Services::IInputService>();
        const auto assetsProvider = services.Single<AssetsProviding::IAssetsProvider>();
        const auto healthService = services.Single<Scripts::Services::IHealthService>();
        const auto balanceService = services.Single<Main::Services::IBalanceService>();
        const auto promoCodesService = services.Single<Bonuses::IPromoCodesService>();
        const auto musicService = services.Single<Scripts::Services::IMusicService>();
        const auto soundService = services.Single<Scripts::Services::ISoundService>();
        const auto remoteDataProvider = services.Single<Remote::IRemoteDataProvider>();

        // Checked before the level is built and before the bonus configs are read through this
        // pointer further down.
        const auto playerData = assetsProvider->Load<Configs::PlayerData>();
        Levels::MissingTuningError::ThrowIfMissing(playerData, "PlayerData");

        // The map comes first: it supplies the spawn point for the character, and creating it sets
        // the run's current level, which EndLevelService later reads from the cache on a win.
        Levels::LevelMap& map = gameFactory->CreateLevel(levelData);
        Main::Player::Player& player = gameFactory->CreatePlayer();
        platform::SceneObject& playerObject = player.Owner();
        const auto playerBody = playerObject.GetComponentHandle<platform::Rigidbody2D>();
        const auto playerCollider = playerObject.GetComponentHandle<platform::CapsuleCollider2D>();
        platform::SceneObject* spawnPoint = map.PlayerSpawnPoint();
        // Checked once here; the backdrop and the revive service below use spawnPoint without
        // asking again.
        if (!spawnPoint)
            throw std::runtime_error("its map has no spawn point");
        playerObject.SetPosition(spawnPoint->Position());

        promoCodesService->UpdateWithLevel(levelData->Id, map);

        // The boot object registers itself as the runner. shared_from_this needs a shared_ptr that
        // already owns the object, which is why the assembly cannot move into the constructor.
        const auto runner = registrations.Add<ICoroutineRunner>(std::dynamic_pointer_cast<ICoroutineRunner>(shared_from_this()));
        const auto startLevelService = registrations.Add<Level::IStartLevelService>(std::make_shared<Level::StartLevelService>(inputService, engine.Input()));
        const auto triggerService = registrations.Add<Level::ITriggerService>(std::make_shared<Level::TriggerService>(player));
        const auto horizontalMoveService = registrations.Add<Level::IHorizontalMoveService>(std::make_shared<Level::HorizontalMoveService>(playerData));
        const auto coinsCollectService = registrations.Add<Level::ICoinsCollectService>(std::make_shared<Level::CoinsCollectService>(
            player, balanceService, soundService, runtimeCacheService, engine.SharedResources()));
        // AttemptsPerLevel is also the divisor in AttemptsFill, so the fill starts at exactly 1.
        // Another number here would make it start above or below that.
        const auto endLevelService = registrations.Add<Level::IEndLevelService>(std::make_shared<Level::EndLevelService>(Level::EndLevelService::Parameters{
            healthService, triggerService, soundService, musicService, runner, runtimeCacheService, startLevelService,
            Levels::LevelConstants::AttemptsPerLevel}));
        // Needs the trigger, start and end services from above, and has to exist before the jump
        // service, which takes it; the move service in turn takes the jump service.
        const auto bonusService = registrations.Add<Bonuses::IBonusService>(std::make_shared<Bonuses::BonusService>(Bonuses::BonusService::Parameters{
            triggerService, startLevelService, endLevelService, soundService, playerData->DoubleJumpBonusConfig,
            playerData->MagnetBonusConfig, &engine.Time()}));
        const auto jumpService = registrations.Add<Level::IJumpService>(std::make_shared<Level::JumpService>(Level::JumpService::Parameters{inputService,
            bonusService, startLevelService, endLevelService, playerData, playerBody, playerCollider, soundService, &engine}));
        const auto playerMoveService = registrations.Add<Level::IPlayerMoveService>(std::make_shared<Level::PlayerMoveService>(Level::PlayerMoveService::Parameters{
            horizontalMoveService, jumpService, startLevelService, endLevelService, Main::Other::HandleOf(player), playerBody,
            _smoothFollow, &engine.Physics()}));
        // map.Coins() is a snapshot of the coins that exist now; a later SetCoins on the map does
        // not change the list handed over here. The result is not kept, since no later service
        // takes it.
        registrations.Add<Bonuses::ICoinsPickRadiusAdjustService>(std::make_shared<Bonuses::CoinsPickRadiusAdjustService>(
            Bonuses::CoinsPickRadiusAdjustService::Parameters{
                bonusService, startLevelService, endLevelService, playerData->MagnetBonusConfig, map.Coins(), playerObject.GetHandle()}));
        // The finish line and the camera may be absent, in which case the backdrop gets an empty
        // handle for them.
        const Level::EndLevelTrigger* endLevelTrigger = map.EndLevelTrigger();
        const Main::Other::SmoothFollow* camera = _smoothFollow.Get();
        const auto backgroundScrollService = registrations.Add<Level::IBackgroundScrollService>(std::make_shared<Level::BackgroundScrollService>(
            Level::BackgroundScrollService::Parameters{_segmentTemplate, _backgroundContainerTransform,
                camera ? camera->Owner().GetHandle() : platform::Handle<platform::SceneObject>(), spawnPoint->GetHandle(),
                endLevelTrigger ? endLevelTrigger->Owner().GetHandle() : platform::Handle<platform::SceneObject>(),
                _mainSceneData->StartBackgroundSprite, _mainSceneData->BackgroundSpritesLoop, _mainSceneData->EndBackgroundSprite}));
        registrations.Add<Progress::IProgressWriteService>(std::make_shared<Progress::ProgressWriteService>(Progress::ProgressWriteService::Parameters{
            endLevelService, saveLoadService, runtimeCacheService, balanceService, healthService, coinsCollectService,
            engine.SharedResources(), std::make_shared<EngineClock>(engine)}));
        registrations.Add<Bonuses::IBonusBoxService>(std::make_shared<Bonuses::BonusBoxService>(
            Bonuses::BonusBoxService::Parameters{triggerService, healthService, balanceService, runtimeCacheService, soundService}));
        // The pause is given exactly these three to act on. Another service that has to stop
        // during a pause must implement IPauseable, be created above this line and be added to the
        // list.
        const auto pauseService = registrations.Add<Level::IPauseService>(std::make_shared<Level::PauseService>(_countdownTimer,
            runner, std::vector<std::shared_ptr<Level::IPauseable>>{playerMoveService, jumpService, bonusService}));
        registrations.Add<Bonuses::IPromoCodesCollectService>(std::make_shared<Bonuses::PromoCodesCollectService>(
            Bonuses::PromoCodesCollectService::Parameters{triggerService, runtimeCacheService, _mainScenePopupsHub,
                pauseService, runner, soundService, remoteDataProvider}));
        // Comes last because it takes the pause and backdrop services as well as the move, jump,
        // bonus and end services, all of them created above.
        registrations.Add<Level::IReviveService>(std::make_shared<Level::ReviveService>(Level::ReviveService::Parameters{endLevelService, pauseService,
            bonusService, jumpService, backgroundScrollService, spawnPoint->GetHandle(), Main::Other::HandleOf(player),
            _blackout, Main::Other::HandleOf(map), runner, musicService, soundService, playerMoveService}));

        // A level that belongs to no stage passes an empty id to the music service instead of
        // failing here.
        const auto stage = Levels::LevelsExtensions::GetStageByLevelId(levelData->Id);
        musicService->PlayMusicForStage(stage ? stage->Id : OptionalString());

        // Set after the last registration, so OnFrame never steps a container that holds half a
        // level.
        _isReadyToRun = true;
        engine.Time().SetTargetFrameRate(TargetFrameRate);
    } catch (const std::exception& error) {
        // Steps that failed before the first registration end here too; the undo list is then
        // empty and this does nothing.
        registrations.TakeBack();
        // What was built of the level goes too, at once: its objects would look for the services
        // just taken back in this very frame.
        const auto& roots = Owner().GetScene().Roots();
        // The roots from index laidOut on are the assembly's own: with 5 laid out and 7 now, those
        // at 5 and 6 go. The failure panel and this object came with the layout and must stay for
        // the way back.
        for (std::size_t i = laidOut; i < roots.size(); ++i) {
            roots[i]->SetActive(false);
            roots[i]->Destroy();
        }
        Fail("Не удалось собрать уровень " + levelId.value_or("(неизвестный)") + ": " + error.what());
    }
}

// Reports the reason and swaps the level's interface for the failure panel. Each of the three
// parts is optional: without the button the message is still reported, but there is no click to
// subscribe to.
void MainSceneBootStrap::Fail(const std::string& reason)
{
    ErrorHandling::ErrorHandler::DisplayError(reason);
    if (platform::SceneObject* screens = _levelScreens.Get())
        screens->SetActive(false);
    if (platform::SceneObject* panel = _failurePanel.Get())
        panel->SetActive(true);
    // The subscription is kept in a member because the callback uses this object.
    if (platform::Button* button = _backToMenuButton.Get())
        _backToMenuClick = button->OnClick().Subscribe([this] { ReturnToMenu(); });
}

void MainSceneBootStrap::ReturnToMenu()
{
    // _isLeaving is never cleared, so a second click while the menu loads does not start a second
    // load.
    if (_isLeaving || IsDestroyed())
        return;
    _isLeaving = true;
    StartRoutine(SwitchToMenu(Main::Other::HandleOf(*this)));
}

// The scene switch, without a loading screen: this scene registered nothing, so there is
// nothing to take down before the menu loads, and the menu replaces it as soon as it exists.
platform::Routine MainSceneBootStrap::SwitchToMenu(platform::Handle<MainSceneBootStrap> self)
{
    MainSceneBootStrap* boot = self.Get();
    if (!boot)
        co_return;
    // Everything needed later is copied into locals before the first wait, so boot is not touched
    // again once the routine has been suspended.
    platform::SceneManager& scenes = boot->GetEngine().Scenes();
    const int levelScene = boot->Owner().GetScene().BuildIndex();
    const std::shared_ptr<platform::SceneOperation> loading = scenes.LoadSceneAsync(MenuSceneBuildIndex);
    // Polled once a frame until the load is done; the failure panel's scene stays up meanwhile.
    while (!loading->IsDone())
        co_await platform::NextFrame();
    co_await platform::EndOfFrame();
    // The last step on purpose: the routine runs on an object of the scene being unloaded and ends
    // with it, so nothing placed after this could be relied on to run.
    scenes.UnloadSceneAsync(levelScene);
}

} // namespace Source::Scripts::Infrastructure
