#include "screens/Main/UI/PauseOnLeaving.h"

#include <algorithm>

#include "core/Services.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Main::UI {

PauseOnLeaving::PauseOnLeaving(const Parts& parts)
    : _panelsHub(Panels::Reference(parts.MainScenePanelsHub, "The level's panels hub"))
    , _popupsHub(Panels::Reference(parts.MainScenePopupsHub, "The level's popups hub"))
{
}

void PauseOnLeaving::OnFirstFrame()
{
    // A level that could not be built registered nothing, and has nothing to pause.
    auto& services = Infrastructure::Services::Container();
    if (!services.IsRegistered<Services::IEndLevelService>())
        return;
    _endLevelService = services.Single<Services::IEndLevelService>();
    _pauseService = services.Single<Services::IPauseService>();
    _levelEndedSubscription = _endLevelService->LevelEnded().Subscribe([this](Levels::LevelResult) { _levelEnded = true; });
}

void PauseOnLeaving::OnAppPause(bool paused)
{
    if (paused)
        PauseIfRunning();
}

void PauseOnLeaving::OnAppFocus(bool focused)
{
    if (!focused)
        PauseIfRunning();
}

bool PauseOnLeaving::IsRunning() const
{
    Panels::MainScenePanelsHub* panels = _panelsHub.Get();
    Popups::MainScenePopupsHub* popups = _popupsHub.Get();
    if (!_endLevelService || _levelEnded || !panels || !popups || !popups->ActivePopups().empty())
        return false;
    // Held by something else than the pause panel: a pause panel over it would stay open after
    // that hold ends and play goes on.
    if (_pauseService && _pauseService->IsHeld())
        return false;
    const auto opened = panels->OpenedPanels();
    return std::find(opened.begin(), opened.end(), panels->GetPanelByType(Panels::PanelType::Pause)) == opened.end();
}

void PauseOnLeaving::PauseIfRunning()
{
    if (IsRunning())
        _panelsHub.Get()->OpenPausePanel();
}

} // namespace Source::Scripts::Main::UI
