/*
 * Reacts to the end of a level by passing the result to the end-of-level panel at once and
 * starting a delayed coroutine that opens the panels through the hub. The coroutine is static and
 * knows the opener only by handle, so after the wait it resolves the opener and the hub again and
 * stops if either is gone. The end-level service kept from the first frame also serves as the mark
 * of this scene: it is compared with the one registered when the delay is over.
 */
#include "screens/Main/UI/EndLevelPanelOpener.h"

#include "core/Levels/LevelsExtensions.h"
#include "core/Services.h"
#include "core/Services/IRuntimeCacheService.h"
#include "platform/Engine.h"
#include "remote/Services/StageRewardService.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Main::UI {

EndLevelPanelOpener::EndLevelPanelOpener(const Parts& parts)
    : _panelsHub(Panels::Reference(parts.PanelsHub, "The end-of-level opener's panels hub"))
    , _endLevelPanel(parts.EndLevelPanel ? Panels::Reference(*parts.EndLevelPanel) : platform::Handle<EndLevelPanel>())
    , _endLevelPanelOpenDelay(parts.EndLevelPanelOpenDelay)
{
}

void EndLevelPanelOpener::OnFirstFrame()
{
    auto& services = Infrastructure::Services::Container();
    _endLevelService = services.Single<Services::IEndLevelService>();
    _coroutineRunner = services.Single<Infrastructure::ICoroutineRunner>();
    _levelEnded = _endLevelService->LevelEnded().Subscribe([this](Levels::LevelResult result) { OnLevelEnded(result); });
}

void EndLevelPanelOpener::OnLevelEnded(Levels::LevelResult result)
{
    if (_endLevelService->IsForceQuit())
        return;
    // Set before the delay starts, so the result is already there when the hub opens the panel.
    if (EndLevelPanel* panel = _endLevelPanel.Get())
        panel->SetResult(result);
    _coroutineRunner->StartCoroutine(OpenEndLevelPanel(Panels::Reference(*this), _endLevelPanelOpenDelay));
}

platform::Routine EndLevelPanelOpener::OpenEndLevelPanel(platform::Handle<EndLevelPanelOpener> self, float delay)
{
    co_await platform::WaitForSeconds(delay);
    EndLevelPanelOpener* opener = self.Get();
    if (!opener || opener->IsSceneLeft())
        co_return;
    Panels::MainScenePanelsHub* hub = opener->_panelsHub.Get();
    if (!hub)
        co_return;
    hub->OpenEndLevelPanel();
    if (opener->HasCompletedTheGame())
        hub->OpenEndingPanel();
}

bool EndLevelPanelOpener::IsSceneLeft() const
{
    // A scene switch takes the level's services away first; the scene itself stays a little
    // longer, behind the loading screen.
    auto& services = Infrastructure::Services::Container();
    // The registration test comes first, so Single is asked only for a service that is there. A
    // different instance also counts as left, since it belongs to another level.
    return !services.IsRegistered<Services::IEndLevelService>() || services.Single<Services::IEndLevelService>() != _endLevelService;
}

bool EndLevelPanelOpener::HasCompletedTheGame() const
{
    const auto runtimeCacheService = Infrastructure::Services::Container().Single<Scripts::Services::IRuntimeCacheService>();
    if (!Remote::Services::StageRewardService::IsStageCompleted(*runtimeCacheService, nullptr, GetEngine().Resources()))
        return false;
    const auto lastStage = Levels::LevelsExtensions::GetLastStage();
    if (!lastStage->LevelData || lastStage->LevelData->empty())
        return false;
    const OptionalString& lastLevelId = lastStage->LevelData->back()->Id;
    // A last level without an id gives false, so two missing ids are not taken for a match. A
    // completed stage also gives false when the level last opened is not its final one.
    return lastLevelId && runtimeCacheService->LastOpenedLevelId() == lastLevelId;
}

} // namespace Source::Scripts::Main::UI
