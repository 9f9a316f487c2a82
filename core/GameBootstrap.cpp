/*
 * Runs the whole start-up as one coroutine, begun on the first frame. It clears the service
 * container, registers services in the order they need each other, and loads the progress in a
 * retry loop. The services built on that progress follow, and last comes the switch to the menu
 * scene. The scene can go away during a wait, so the coroutine tests IsDestroyed after each one
 * before it touches the object again.
 */
#include "core/GameBootstrap.h"

#include <stdexcept>
#include <string>

#include "core/AssetsProviding/AssetsProvider.h"
#include "core/Services/RuntimeCacheService.h"
#include "core/Services/ScenesService.h"
#include "core/Services/SoundSwitchService.h"
#include "gameplay/Bonuses/PromoCodesService.h"
#include "gameplay/GameFactory/GameFactory.h"
#include "gameplay/Infrastructure/EngineClock.h"
#include "gameplay/Services/BalanceService.h"
#include "gameplay/Services/HealthService.h"
#include "gameplay/Services/InputService.h"
#include "gameplay/Services/MusicService.h"
#include "gameplay/Services/SoundService.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "progress/HybridSaveLoadService.h"
#include "remote/AuthorizationService.h"
#include "remote/RemoteConstants.h"
#include "remote/RemoteDataProvider.h"
#include "screens/Menu/LeaderboardService.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Infrastructure {

GameBootstrap::GameBootstrap(const Parts& parts, GameStartSettings settings)
    : _loadingScreen(Panels::Reference(parts.LoadingScreen, "The start-up's loading screen"))
    , _retryPanel(Panels::Reference(parts.RetryPanel, "The start-up's retry panel"))
    , _settings(std::move(settings))
{
    // Checked here because the store is dereferenced later, for the save service and the sound
    // switch.
    if (!_settings.Preferences)
        throw std::invalid_argument("The start-up needs the device's preferences store");
}

void GameBootstrap::OnFirstFrame()
{
    // Nobody waits for the start-up: an error in it is reported as unhandled when it ends.
    auto startUp = StartUp();
}

platform::Task<void> GameBootstrap::StartUp()
{
    // Held across the waits, so that a start-up outliving its scene finds the object gone.
    const std::shared_ptr<platform::Component> self = shared_from_this();
    platform::Engine& engine = GetEngine();
    // Comes before the container is touched: a boot object in another scene must not clear the
    // services of a running game.
    if (engine.Scenes().ActiveSceneBuildIndex() != InitialSceneIndex)
        co_return;
    engine.Time().SetTargetFrameRate(TargetFrameRate);

    _services = &Services::Container();
    // Drops what an earlier start-up registered, so the services below are built anew, with this
    // run's engine and settings.
    _services->Clear();
    // The engine's clocks, read at every call: a clock swapped in later counts from then on.
    const auto clock = std::make_shared<EngineClock>(engine);

    // RegisterSingle hands the service back; later constructors take that pointer.
    // RegisterRunServices fetches this one from the container again by its interface.
    auto assetsProvider = _services->RegisterSingle<AssetsProviding::IAssetsProvider>(
        std::make_shared<AssetsProviding::AssetsProvider>(engine.SharedResources()));
    auto authorizationService = _services->RegisterSingle<Remote::IAuthorizationService>(
        std::make_shared<Remote::AuthorizationService>(clock));
    Remote::RemoteDataProviderSettings clientSettings;
    clientSettings.extraCaFile = _settings.ExtraCaFile;
    clientSettings.requestTimeoutSeconds = _settings.RequestTimeoutSeconds;
    // Takes the authorization service, so it follows it; the save service below takes this one in
    // turn.
    auto remoteDataProvider = _services->RegisterSingle<Remote::IRemoteDataProvider>(
        std::make_shared<Remote::RemoteDataProvider>(authorizationService, clientSettings));

    const OptionalString userId = Remote::RemoteConstants::GetUserIdDecoded();
    if (!userId || userId->empty()) {
        platform::Log::Error("FATAL: can't get userId");
        // The text is shared with the host's copy of the settings, so what is written here can be
        // read through Game::FatalError.
        if (_settings.FatalError)
            *_settings.FatalError = "the host's token names no user";
        // Quit does not leave this coroutine: the lines below still run, with an empty text in
        // place of a missing id.
        engine.System().Quit();
    }

    // The preferences are passed as a reference into the shared store, so that store has to live
    // as long as this service.
    auto saveLoadService = _services->RegisterSingle<Progress::ISaveLoadService>(std::make_shared<Progress::HybridSaveLoadService>(
        remoteDataProvider, std::string(SaveKey), userId.value_or(""), engine.System().PersistentDataPath(), *_settings.Preferences, clock));
    auto scenesService = _services->RegisterSingle<Scripts::Services::IScenesService>(std::make_shared<Scripts::Services::ScenesService>(engine));

    // Declared outside the loop because it is used after it: it holds the result of the last try,
    // whatever that try's status was.
    std::shared_ptr<Progress::PlayerProgressData> progress;
    // The header has no step: a try is counted only at the end of a failed pass, and a success
    // breaks out first.
    for (int tries = 0; tries < LoadingRetriesCount;) {
        progress = co_await saveLoadService->LoadProgress();
        if (IsDestroyed())
            co_return;
        // The status decides, not the returned pointer.
        if (saveLoadService->GetLoadStatus() == Progress::LoadStatus::Successful)
            break;

        co_await platform::Delay(_oneSecond.TotalSeconds());
        if (IsDestroyed())
            co_return;
        // The handle is asked again at each use, since the screen may have gone during a wait; a
        // missing screen or panel is skipped and the loop goes on.
        if (auto* loadingScreen = _loadingScreen.Get())
            loadingScreen->Stop();
        // The next try waits until the panel's task completes, with the loading animation frozen
        // meanwhile.
        if (auto* retryPanel = _retryPanel.Get())
            co_await retryPanel->SetActive();
        if (IsDestroyed())
            co_return;
        if (auto* loadingScreen = _loadingScreen.Get())
            loadingScreen->Play();
        co_await platform::Delay(_oneSecond.TotalSeconds());
        if (IsDestroyed())
            co_return;
        // With a limit of 3, tries goes 0, 1, 2, 3. The third failed pass also goes through the
        // panel and both delays before the loop ends.
        ++tries;
    }

    RegisterRunServices(progress, clock);
    // Stays empty when the loading screen is already gone, and is passed on like that.
    platform::Handle<platform::SceneObject> loadingScreenObject;
    if (auto* loadingScreen = _loadingScreen.Get())
        loadingScreenObject = loadingScreen->Owner().GetHandle();
    // This object serves as the coroutine runner, so routines started through it end when it is
    // destroyed. The run's services are registered by now, before the menu is asked for.
    scenesService->LoadSceneAsync(Scripts::Services::SceneNames::MenuScene, *this, loadingScreenObject);
}

// Second half of the registration, split off because it needs the loaded progress. The progress
// goes into the runtime cache, and the services that work on it get the cache, not the progress
// itself.
void GameBootstrap::RegisterRunServices(const std::shared_ptr<Progress::PlayerProgressData>& progress, const std::shared_ptr<const platform::IClock>& clock)
{
    platform::Engine& engine = GetEngine();
    auto assetsProvider = _services->Single<AssetsProviding::IAssetsProvider>();
    _services->RegisterSingle<Scripts::Services::IInputService>(std::make_shared<Scripts::Services::InputService>(engine.Input()));
    _services->RegisterSingle<Menu::ILeaderboardService>(std::make_shared<Menu::LeaderboardService>());
    // Has to precede the balance, health, promo code and factory services, whose constructors take
    // it.
    auto runtimeCacheService = _services->RegisterSingle<Scripts::Services::IRuntimeCacheService>(
        std::make_shared<Scripts::Services::RuntimeCacheService>(progress, Scripts::Services::GameMode::Default));
    _services->RegisterSingle<Main::Services::IBalanceService>(std::make_shared<Main::Services::BalanceService>(runtimeCacheService));
    _services->RegisterSingle<Scripts::Services::IHealthService>(
        std::make_shared<Scripts::Services::HealthService>(runtimeCacheService, clock));
    _services->RegisterSingle<Main::Bonuses::IPromoCodesService>(
        std::make_shared<Main::Bonuses::PromoCodesService>(assetsProvider, runtimeCacheService, engine.Random()));
    _services->RegisterSingle<GameFactory::IGameFactory>(std::make_shared<GameFactory::GameFactory>(assetsProvider, runtimeCacheService, engine));
    _services->RegisterSingle<Scripts::Services::IMusicService>(std::make_shared<Scripts::Services::MusicService>(assetsProvider, engine));
    _services->RegisterSingle<Scripts::Services::ISoundService>(std::make_shared<Scripts::Services::SoundService>(assetsProvider, engine));
    _services->RegisterSingle<Scripts::Services::ISoundSwitchService>(
        std::make_shared<Scripts::Services::SoundSwitchService>(engine, *_settings.Preferences));
}

} // namespace Source::Scripts::Infrastructure
