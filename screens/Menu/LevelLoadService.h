#pragma once

#include <memory>

#include "core/Configs/LevelData.h"
#include "core/Configs/StageData.h"
#include "core/ICoroutineRunner.h"
#include "core/Services/IRuntimeCacheService.h"
#include "core/Services/IScenesService.h"
#include "gameplay/Services/IHealthService.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "screens/Menu/ILevelLoadService.h"
#include "screens/Menu/LevelsPanel.h"
#include "screens/Popups/MenuScenePopupsHub.h"

namespace Source::Scripts::Menu {

// Opens the level picked in the level list, if the player has a life: the level and its
// stage's backgrounds go to the level scene through the run's cache, and the scene switcher
// loads the level behind the loading screen. Without a life no level loads, and the popups hub
// (when there is one) shows the popup that says so.
class LevelLoadService final : public ILevelLoadService {
public:
    // Follows the list's picks for the loader's whole life. The runner is the menu's boot
    // object; a pick after it is gone is ignored.
    LevelLoadService(std::shared_ptr<Services::IHealthService> healthService, std::shared_ptr<Services::IRuntimeCacheService> runtimeCacheService,
        std::shared_ptr<Services::IScenesService> scenesService, LevelsPanel& levelsPanel,
        std::weak_ptr<Infrastructure::ICoroutineRunner> coroutineRunner, platform::Handle<platform::SceneObject> loadingScreen,
        platform::Handle<Popups::MenuScenePopupsHub> popupsHub = {});

private:
    void OnLevelPick(const std::shared_ptr<Configs::StageData>& stageData, const std::shared_ptr<Configs::LevelData>& level);

    const std::shared_ptr<Services::IHealthService> _healthService;
    const std::shared_ptr<Services::IRuntimeCacheService> _runtimeCacheService;
    const std::weak_ptr<Infrastructure::ICoroutineRunner> _coroutineRunner;
    const std::shared_ptr<Services::IScenesService> _scenesService;
    const platform::Handle<platform::SceneObject> _loadingScreen;
    const platform::Handle<Popups::MenuScenePopupsHub> _popupsHub;
    platform::Subscription _levelPick;
};

} // namespace Source::Scripts::Menu
