/*
 * Answers one Back press by trying its targets in a fixed order and stopping at the first that
 * applies: the failure screen's button, the top popup, the top panel and, with nothing open, the
 * pause. The ways to the menu are taken by clicking their buttons, so the key and the button run
 * the same handlers.
 */
#include "screens/Main/UI/LevelBackKey.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Main::UI {

using Panels::PanelType;

LevelBackKey::LevelBackKey(const Parts& parts)
    : BackKey(parts.LoadingScreen)
    , _panelsHub(Panels::Reference(parts.MainScenePanelsHub, "The level's panels hub"))
    , _popupsHub(Panels::Reference(parts.MainScenePopupsHub, "The level's popups hub"))
    , _pauseOnLeaving(Panels::Reference(parts.PauseOnLeaving, "The level's pause on leaving"))
    , _failureBackToMenu(parts.FailureBackToMenu ? Panels::Reference(*parts.FailureBackToMenu) : platform::Handle<platform::Button>())
    , _endLevelBackToMenu(parts.EndLevelBackToMenu ? Panels::Reference(*parts.EndLevelBackToMenu) : platform::Handle<platform::Button>())
{
}

void LevelBackKey::Back()
{
    // Tested before the hubs are resolved, so this way out works without them.
    if (platform::Button* backToMenu = _failureBackToMenu.Get(); backToMenu && backToMenu->Owner().IsActiveInHierarchy()) {
        backToMenu->Click();
        return;
    }
    Panels::MainScenePanelsHub* panels = _panelsHub.Get();
    Popups::MainScenePopupsHub* popups = _popupsHub.Get();
    if (!panels || !popups)
        return;
    if (!popups->ActivePopups().empty()) {
        popups->CloseTopPopup();
        return;
    }
    const auto opened = panels->OpenedPanels();
    if (opened.empty()) {
        if (PauseOnLeaving* pause = _pauseOnLeaving.Get())
            pause->PauseIfRunning();
        return;
    }
    const Panels::IPanel* top = opened.back();
    // Only the panel opened last is acted on. With the ending panel over the end-of-level screen,
    // one press closes the ending and the next clicks the way to the menu. A panel matching no
    // branch leaves the press without effect.
    if (top == panels->GetPanelByType(PanelType::Pause))
        panels->ClosePausePanel();
    else if (top == panels->GetPanelByType(PanelType::Info))
        panels->CloseInfoPanel();
    else if (top == panels->GetPanelByType(PanelType::Ending))
        panels->CloseEndingPanel();
    else if (platform::Button* backToMenu = _endLevelBackToMenu.Get();
             backToMenu && top == panels->GetPanelByType(PanelType::EndLevel) && backToMenu->Owner().IsActiveInHierarchy())
        backToMenu->Click();
}

} // namespace Source::Scripts::Main::UI
