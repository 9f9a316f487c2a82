/*
 * Wires up the menu once, on the first frame, and then steps the service container on each later
 * call of OnFrame. The constructor just stores handles; the services are built in OnFirstFrame
 * from others that must already be in the container. The stage reward check comes after that,
 * because it uses the reward service made here.
 */
#include "screens/Menu/MenuSceneBootStrap.h"

#include "gameplay/Services/IBalanceService.h"
#include "gameplay/Services/IMusicService.h"
#include "gameplay/Services/ISoundService.h"
#include "platform/Engine.h"
#include "remote/IRemoteDataProvider.h"
#include "remote/Services/StageRewardService.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

MenuSceneBootStrap::MenuSceneBootStrap(const Parts& parts)
    : _levelsPanel(Panels::Reference(parts.LevelsPanel, "The menu's level list"))
    , _menuScenePanelsHub(Panels::Reference(parts.MenuScenePanelsHub, "The menu's panels hub"))
    , _menuScenePopupsHub(Panels::Reference(parts.MenuScenePopupsHub, "The menu's popups hub"))
    , _loadingScreen(Panels::Reference(parts.LoadingScreen, "The menu's loading screen"))
{
}

void MenuSceneBootStrap::OnFirstFrame()
{
    _services = &Infrastructure::Services::Container();
    auto musicService = _services->Single<Services::IMusicService>();
    auto balanceService = _services->Single<Main::Services::IBalanceService>();
    auto runtimeCacheService = _services->Single<Services::IRuntimeCacheService>();
    auto soundService = _services->Single<Services::ISoundService>();
    auto remoteDataProvider = _services->Single<Remote::IRemoteDataProvider>();
    auto healthService = _services->Single<Services::IHealthService>();
    auto scenesService = _services->Single<Services::IScenesService>();

    // Needs this object to be owned by a shared_ptr already, which is not yet so inside its
    // constructor. The level loader receives it as its routine runner.
    const auto self = std::static_pointer_cast<MenuSceneBootStrap>(shared_from_this());
    _levelLoadService = std::make_shared<LevelLoadService>(healthService, runtimeCacheService, scenesService, *_levelsPanel,
        std::static_pointer_cast<Infrastructure::ICoroutineRunner>(self), _loadingScreen, _menuScenePopupsHub);
    // Registered under the interface, so other code can ask for the loader without knowing its
    // class.
    _services->RegisterSingle<ILevelLoadService>(_levelLoadService);

    _stageRewardService = std::make_shared<Remote::Services::StageRewardService>(Remote::Services::StageRewardService::Parameters{
        .BalanceService = balanceService,
        .RuntimeCacheService = runtimeCacheService,
        .SoundService = soundService,
        .RemoteDataProvider = remoteDataProvider,
        .MenuScenePopupsHub = _menuScenePopupsHub,
        .Resources = GetEngine().SharedResources(),
    });
    _services->RegisterSingle<Remote::Services::IStageRewardService>(_stageRewardService);

    // Back from a level that completed its stage: the list opens on it, with the reward over it.
    if (Remote::Services::StageRewardService::IsStageCompleted(*runtimeCacheService, nullptr, GetEngine().Resources())) {
        // The panel is opened before the reward check, which puts the popup over the list. If the
        // hub is gone, the check still runs.
        if (auto* hub = _menuScenePanelsHub.Get())
            hub->OpenLevelsPanel();
        _stageRewardService->CheckForRewardAndShowPopup();
    }

    // Outside the condition above, so the music starts with or without a reward.
    musicService->PlayMenuMusic();
}

void MenuSceneBootStrap::OnFrame()
{
    // _services stays null until OnFirstFrame has run, so an earlier frame steps nothing.
    if (_services)
        _services->Run();
}

} // namespace Source::Scripts::Menu
