#include "screens/Panels/MainScenePanelsHub.h"

#include <algorithm>

#include <stdexcept>

#include "core/Services.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Panels {

MainScenePanelsHub::MainScenePanelsHub(const Parts& parts)
    : _endLevelPanel(Reference(parts.EndLevelPanel, "The level's end-of-level panel"))
    , _infoPanel(Reference(parts.InfoPanel, "The level's help panel"))
    , _pausePanel(Reference(parts.PausePanel, "The level's pause panel"))
    , _endingPanel(Reference(parts.EndingPanel, "The level's ending panel"))
{
}

IPanel* MainScenePanelsHub::GetPanelByType(PanelType type)
{
    switch (type) {
    case PanelType::Info: return _infoPanel.Get();
    case PanelType::EndLevel: return _endLevelPanel.Get();
    case PanelType::Pause: return _pausePanel.Get();
    case PanelType::Ending: return _endingPanel.Get();
    case PanelType::Leaderboard:
    case PanelType::Levels:
    case PanelType::Promocodes: return nullptr;
    }
    throw NotPresented(type);
}

void MainScenePanelsHub::OnFirstFrame()
{
    _pauseService = Infrastructure::Services::Container().Single<Main::Services::IPauseService>();
}

Main::Services::IPauseService& MainScenePanelsHub::PauseService() const
{
    if (!_pauseService)
        throw std::logic_error("The level's panels hub pauses only from its first frame on, once it has the pause service");
    return *_pauseService;
}

void MainScenePanelsHub::OpenPausePanel()
{
    Main::Services::IPauseService& pauseService = PauseService();
    // A level held already (by this panel, a popup or a promo code on its way to its popup)
    // lets play go on when that hold ends: a pause panel over it would stay open on a level
    // that plays.
    if (pauseService.IsPausingLocked() || pauseService.IsHeld())
        return;
    pauseService.Pause();
    OpenSingle(PanelType::Pause);
}

void MainScenePanelsHub::OpenHelpPaused()
{
    OpenPausePanel();
    const auto opened = OpenedPanels();
    if (std::find(opened.begin(), opened.end(), GetPanelByType(PanelType::Pause)) != opened.end())
        OpenInfoPanel();
}

void MainScenePanelsHub::ClosePausePanel()
{
    Main::Services::IPauseService& pauseService = PauseService();
    if (pauseService.IsPausingLocked())
        return;
    Close(PanelType::Pause);
    pauseService.Resume();
}

} // namespace Source::Scripts::Panels
