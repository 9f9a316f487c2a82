/*
 * Connects the level's button groups to panel operations and scene loads, and keeps the restart
 * and next-level buttons in step with health and progress. Clicks are bound on activation but the
 * services are fetched on the first frame, so the load methods check for a service before using
 * it. Restart and next level both end in LoadLevel, which stores the chosen level in the runtime
 * cache and then loads the main scene again.
 */
#include "screens/Main/UI/MainSceneButtons.h"

#include "core/Levels/LevelsExtensions.h"
#include "core/Services.h"
#include "core/Services/MainSceneData.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Main::UI {

using Levels::LevelsExtensions;

MainSceneButtons::MainSceneButtons(const Parts& parts)
    : _loadingScreen(Panels::Reference(parts.LoadingScreen, "The level's loading screen"))
    , _mainScenePanelsHub(Panels::Reference(parts.MainScenePanelsHub, "The level buttons' panels hub"))
    , _infoPanelOpenButtons(parts.InfoPanelOpenButtons)
    , _infoPanelCloseButtons(parts.InfoPanelCloseButtons)
    , _pausePanelOpenButtons(parts.PausePanelOpenButtons)
    , _pausePanelCloseButtons(parts.PausePanelCloseButtons)
    , _backToMenuButtons(parts.BackToMenuButtons)
    , _restartButtons(parts.RestartButtons)
    , _nextLevelButtons(parts.NextLevelButtons)
    , _endingPanelCloseButtons(parts.EndingPanelCloseButtons)
{
}

void MainSceneButtons::OnActivate()
{
    // Starting from an empty list leaves no earlier binding that would answer the same press a
    // second time.
    _clicks.clear();
    // Panel buttons reach the hub through its handle: a press after the hub is gone does nothing.
    auto onHub = [hub = _mainScenePanelsHub](void (Panels::MainScenePanelsHub::*operation)()) {
        return [hub, operation] {
            if (Panels::MainScenePanelsHub* target = hub.Get())
                (target->*operation)();
        };
    };
    using Hub = Panels::MainScenePanelsHub;
    _infoPanelOpenButtons.Bind(onHub(&Hub::OpenHelpPaused), _clicks);
    _infoPanelCloseButtons.Bind(onHub(&Hub::CloseInfoPanel), _clicks);
    _pausePanelOpenButtons.Bind(onHub(&Hub::OpenPausePanel), _clicks);
    _pausePanelCloseButtons.Bind(onHub(&Hub::ClosePausePanel), _clicks);
    // These three capture this directly, unlike the hub operations; clearing _clicks on
    // deactivation ends them.
    _backToMenuButtons.Bind([this] { LoadMenu(); }, _clicks);
    _restartButtons.Bind([this] { Restart(); }, _clicks);
    _nextLevelButtons.Bind([this] { LoadNextLevel(); }, _clicks);
    _endingPanelCloseButtons.Bind(onHub(&Hub::CloseEndingPanel), _clicks);
}

void MainSceneButtons::OnFirstFrame()
{
    auto& services = Infrastructure::Services::Container();
    _healthService = services.Single<Scripts::Services::IHealthService>();
    _endLevelService = services.Single<Services::IEndLevelService>();
    _runtimeCacheService = services.Single<Scripts::Services::IRuntimeCacheService>();
    _scenesService = services.Single<Scripts::Services::IScenesService>();
    // Subscribed after the lookups, because UpdateButtonStates uses the health and cache services
    // without a check.
    _levelEnded = _endLevelService->LevelEnded().Subscribe([this](Levels::LevelResult) { UpdateButtonStates(); });
    UpdateButtonStates();
}

void MainSceneButtons::UpdateButtonStates()
{
    const bool hasHealth = _healthService->HasHealth();
    _restartButtons.ForEach([&](platform::Button& button) { button.SetInteractable(hasHealth); });

    const OptionalString& levelId = _runtimeCacheService->CurrentLevelId();
    const bool isLast = LevelsExtensions::IsLastLevelOnStage(levelId);
    const auto progress = _runtimeCacheService->PlayerProgress()->GetLevelProgressById(levelId.value_or(""));
    // No progress record, or one without a pass flag, counts as not passed.
    const bool passed = progress && progress->IsPassed.value_or(false);
    // A passed level with no health left keeps the button visible but disabled; with health it can
    // be pressed. On the last level neither matters, as the whole object is switched off.
    _nextLevelButtons.ForEach([&](platform::Button& button) {
        // Never into another stage: the last level of a stage has no next-level button.
        if (isLast)
            button.Owner().SetActive(false);
        else
            button.SetInteractable(passed && hasHealth);
    });
}

void MainSceneButtons::LoadMenu()
{
    if (_scenesService)
        _scenesService->LoadSceneAsync(Scripts::Services::SceneNames::MenuScene, *this, _loadingScreen);
}

void MainSceneButtons::Restart()
{
    if (!_runtimeCacheService)
        return;
    // Both ids come from the cache, so the same level is loaded in the stage it was opened from. A
    // failed lookup is caught in LoadLevel.
    LoadLevel(LevelsExtensions::GetLeveById(_runtimeCacheService->CurrentLevelId()),
        LevelsExtensions::GetStageById(_runtimeCacheService->CurrentStageId()));
}

void MainSceneButtons::LoadNextLevel()
{
    if (!_runtimeCacheService)
        return;
    const auto next = LevelsExtensions::GetNextLevel(_runtimeCacheService->CurrentLevelId());
    if (!next)
        return;
    // The stage is found from the next level's own id, not from the cached current stage, so level
    // and stage belong together.
    LoadLevel(next, LevelsExtensions::GetStageByLevelId(next->Id));
}

void MainSceneButtons::LoadLevel(const std::shared_ptr<Configs::LevelData>& level, const std::shared_ptr<Configs::StageData>& stage)
{
    // All three are checked before the cache is touched, so a refused load leaves its data
    // unchanged. The cache service itself is not checked here: both callers have already done so.
    if (!_scenesService || !level || !stage)
        return;
    // Stored before the load is requested, so the new scene cannot start with the previous level's
    // data.
    _runtimeCacheService->SetMainSceneData(Scripts::Services::MainSceneData::ForLevel(level, *stage));
    _scenesService->LoadSceneAsync(Scripts::Services::SceneNames::MainScene, *this, _loadingScreen);
}

} // namespace Source::Scripts::Main::UI
