#pragma once

#include <memory>

#include "core/ICoroutineRunner.h"
#include "core/Services.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "remote/Services/IStageRewardService.h"
#include "screens/Menu/LevelLoadService.h"
#include "screens/Menu/LevelsPanel.h"
#include "screens/Panels/MenuScenePanelsHub.h"
#include "screens/Popups/MenuScenePopupsHub.h"

namespace Source::Scripts::Menu {

// The menu scene's boot object. Before its first frame it registers the menu's services (the
// level loader and the stage reward), opens the level list with the reward when the stage
// played last has just been completed, and plays the menu music; every frame it steps the
// container. It is the routine runner of the level loader's scene switch.
class MenuSceneBootStrap final : public platform::Component, public Infrastructure::ICoroutineRunner {
public:
    struct Parts {
        Menu::LevelsPanel* LevelsPanel = nullptr;
        Panels::MenuScenePanelsHub* MenuScenePanelsHub = nullptr;
        Popups::MenuScenePopupsHub* MenuScenePopupsHub = nullptr;
        platform::SceneObject* LoadingScreen = nullptr;
    };

    explicit MenuSceneBootStrap(const Parts& parts);

    platform::RoutineHandle StartCoroutine(platform::Routine routine) override { return Owner().StartRoutine(std::move(routine)); }
    void StopCoroutine(platform::RoutineHandle handle) override { Owner().StopRoutine(handle); }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    platform::Handle<Menu::LevelsPanel> _levelsPanel;
    platform::Handle<Panels::MenuScenePanelsHub> _menuScenePanelsHub;
    platform::Handle<Popups::MenuScenePopupsHub> _menuScenePopupsHub;
    platform::Handle<platform::SceneObject> _loadingScreen;
    Infrastructure::Services* _services = nullptr;
    // The menu's services live with the menu scene, also after the switcher has dropped them.
    std::shared_ptr<LevelLoadService> _levelLoadService;
    std::shared_ptr<Remote::Services::IStageRewardService> _stageRewardService;
};

} // namespace Source::Scripts::Menu
