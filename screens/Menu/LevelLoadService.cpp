/*
 * Reacts to a level pick by checking health, handing the level to the cache and starting the scene
 * load. The constructor subscribes to the panel's picks, and OnLevelPick does the rest. Without
 * health it goes no further than the popup; otherwise it needs a live runner and a stage to go on.
 */
#include "screens/Menu/LevelLoadService.h"

#include "core/Services/MainSceneData.h"

namespace Source::Scripts::Menu {

LevelLoadService::LevelLoadService(std::shared_ptr<Services::IHealthService> healthService,
    std::shared_ptr<Services::IRuntimeCacheService> runtimeCacheService, std::shared_ptr<Services::IScenesService> scenesService,
    LevelsPanel& levelsPanel, std::weak_ptr<Infrastructure::ICoroutineRunner> coroutineRunner, platform::Handle<platform::SceneObject> loadingScreen,
    platform::Handle<Popups::MenuScenePopupsHub> popupsHub)
    : _healthService(std::move(healthService))
    , _runtimeCacheService(std::move(runtimeCacheService))
    , _coroutineRunner(std::move(coroutineRunner))
    , _scenesService(std::move(scenesService))
    , _loadingScreen(std::move(loadingScreen))
    , _popupsHub(std::move(popupsHub))
{
    // The handler captures this. The subscription is the last member, so it is destroyed first,
    // before the services the handler uses.
    _levelPick = levelsPanel.OnLevelPick().Subscribe(
        [this](std::shared_ptr<Configs::StageData> stage, std::shared_ptr<Configs::LevelData> level) { OnLevelPick(stage, level); });
}

void LevelLoadService::OnLevelPick(const std::shared_ptr<Configs::StageData>& stageData, const std::shared_ptr<Configs::LevelData>& level)
{
    if (!_healthService->HasHealth()) {
        if (Popups::MenuScenePopupsHub* popups = _popupsHub.Get())
            popups->Show(Popups::SimplePopupType::NoLives);
        return;
    }
    const std::shared_ptr<Infrastructure::ICoroutineRunner> runner = _coroutineRunner.lock();
    if (!runner || !stageData)
        return;
    // Stored before the load starts, so that the data is in the cache when the level scene comes
    // up.
    _runtimeCacheService->SetMainSceneData(Services::MainSceneData::ForLevel(level, *stageData));
    _scenesService->LoadSceneAsync(Services::SceneNames::MainScene, *runner, _loadingScreen);
}

} // namespace Source::Scripts::Menu
