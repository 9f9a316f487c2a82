#pragma once

#include <memory>
#include <vector>

#include "core/Configs/StageData.h"
#include "core/ICoroutineRunner.h"
#include "core/Services/IRuntimeCacheService.h"
#include "core/Services/IScenesService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Services/IHealthService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "screens/Panels/ButtonGroup.h"
#include "screens/Panels/MainScenePanelsHub.h"

namespace Source::Scripts::Main::UI {

// The level scene's buttons: help, pause, back to the menu, restart, next level and closing
// the ending panel. Restart needs a life; next level needs a life and the level passed, and is
// hidden on the last level of a stage. Their states are set before the first frame and again
// when the level ends. It runs the scene switches it starts, so they end with the scene.
class MainSceneButtons final : public platform::Component, public Infrastructure::ICoroutineRunner {
public:
    struct Parts {
        platform::SceneObject* LoadingScreen = nullptr;
        Panels::MainScenePanelsHub* MainScenePanelsHub = nullptr;
        // Missing entries are skipped.
        std::vector<platform::Button*> InfoPanelOpenButtons;
        std::vector<platform::Button*> InfoPanelCloseButtons;
        std::vector<platform::Button*> PausePanelOpenButtons;
        std::vector<platform::Button*> PausePanelCloseButtons;
        std::vector<platform::Button*> BackToMenuButtons;
        std::vector<platform::Button*> RestartButtons;
        std::vector<platform::Button*> NextLevelButtons;
        std::vector<platform::Button*> EndingPanelCloseButtons;
    };

    explicit MainSceneButtons(const Parts& parts);

    platform::RoutineHandle StartCoroutine(platform::Routine routine) override { return Owner().StartRoutine(std::move(routine)); }
    void StopCoroutine(platform::RoutineHandle handle) override { Owner().StopRoutine(handle); }

protected:
    // Looks up the services, follows the end of the level for the scene's life and sets the
    // buttons' states.
    void OnFirstFrame() override;
    // The buttons work while their owner is shown.
    void OnActivate() override;
    void OnDeactivate() override { _clicks.clear(); }

private:
    void UpdateButtonStates();
    void LoadMenu();
    void Restart();
    void LoadNextLevel();
    void LoadLevel(const std::shared_ptr<Configs::LevelData>& level, const std::shared_ptr<Configs::StageData>& stage);

    platform::Handle<platform::SceneObject> _loadingScreen;
    platform::Handle<Panels::MainScenePanelsHub> _mainScenePanelsHub;
    Panels::ButtonGroup _infoPanelOpenButtons;
    Panels::ButtonGroup _infoPanelCloseButtons;
    Panels::ButtonGroup _pausePanelOpenButtons;
    Panels::ButtonGroup _pausePanelCloseButtons;
    Panels::ButtonGroup _backToMenuButtons;
    Panels::ButtonGroup _restartButtons;
    Panels::ButtonGroup _nextLevelButtons;
    Panels::ButtonGroup _endingPanelCloseButtons;
    std::shared_ptr<Scripts::Services::IHealthService> _healthService;
    std::shared_ptr<Services::IEndLevelService> _endLevelService;
    std::shared_ptr<Scripts::Services::IRuntimeCacheService> _runtimeCacheService;
    std::shared_ptr<Scripts::Services::IScenesService> _scenesService;
    platform::Subscription _levelEnded;
    std::vector<platform::Subscription> _clicks;
};

} // namespace Source::Scripts::Main::UI
