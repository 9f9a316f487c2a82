#pragma once

#include <vector>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "screens/Main/UI/EndLevelPanel.h"
#include "screens/Panels/MainScenePanelsHub.h"
#include "screens/Popups/MainScenePopupsHub.h"

namespace Source::Scripts::Scenes {

// The end-of-level screen of the level scene, with the buttons it offers.
struct EndLevelScreen {
    Main::UI::EndLevelPanel* Panel = nullptr;
    platform::Button* Restart = nullptr;
    platform::Button* NextLevel = nullptr;
    platform::Button* BackToMenu = nullptr;
};

// Lays the end-of-level screen out under the level's panels, hidden: the stage's background,
// the coins of the run, the level's best coins of those placed, the attempts, the stage's coin
// bar, and the restart, next-level and menu buttons.
EndLevelScreen LayOutEndLevelScreen(platform::Scene& scene, platform::SceneObject& panels);

// The buttons of the level's other screens that the level's button binder takes.
struct LevelScreenButtons {
    platform::Button* InfoOpen = nullptr;
    platform::Button* InfoClose = nullptr;
    platform::Button* PauseOpen = nullptr;
    platform::Button* PauseClose = nullptr;
    std::vector<platform::Button*> BackToMenu;
    platform::Button* EndingClose = nullptr;
    // The way back from the screen shown instead of a level that cannot be opened.
    platform::Button* FailureBackToMenu = nullptr;
    // The pause panel's "В меню", which asks first while a run is under way (the question's
    // "Выйти" is among BackToMenu), and the hint shown until the first tap.
    platform::Button* AskToLeave = nullptr;
    platform::Button* Leave = nullptr;
    platform::SceneObject* StartHint = nullptr;
};

// Lays out what opens the end-of-level screen, binds the level's buttons and the Back key and
// pauses the level when the player leaves it, under the level's screens; and the loading screen
// the level's scene switches show, as a root drawn over them.
void LayOutLevelButtons(platform::Scene& scene, platform::SceneObject& screens, Panels::MainScenePanelsHub& panelsHub,
    Popups::MainScenePopupsHub& popupsHub, const EndLevelScreen& endLevelScreen, const LevelScreenButtons& buttons);

} // namespace Source::Scripts::Scenes
