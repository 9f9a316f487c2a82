#include "screens/Main/UI/PauseOnLeaving.h"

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
    // The hub itself opens no pause panel over a level held already (by the panel, a popup or
    // a promo code on its way) or during a revive.
    return _endLevelService && !_levelEnded && panels && popups && popups->ActivePopups().empty();
}

void PauseOnLeaving::PauseIfRunning()
{
    if (IsRunning())
        _panelsHub.Get()->OpenPausePanel();
}

} // namespace Source::Scripts::Main::UI
