#pragma once

#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "screens/Panels/BackKey.h"
#include "screens/Main/UI/PauseOnLeaving.h"
#include "screens/Panels/MainScenePanelsHub.h"
#include "screens/Popups/MainScenePopupsHub.h"

namespace Source::Scripts::Main::UI {

// The Back key in a level (Escape, or the phone's back button): it closes the top popup or
// panel (closing the pause panel resumes, with the countdown), and otherwise pauses a running
// level. The end-of-level screen and the screen of a level that cannot be opened lead back to
// the menu, as their buttons do; nothing happens while the loading screen is up.
class LevelBackKey final : public Panels::BackKey {
public:
    struct Parts {
        Panels::MainScenePanelsHub* MainScenePanelsHub = nullptr;
        Popups::MainScenePopupsHub* MainScenePopupsHub = nullptr;
        UI::PauseOnLeaving* PauseOnLeaving = nullptr;
        platform::SceneObject* LoadingScreen = nullptr;
        // Optional.
        platform::Button* FailureBackToMenu = nullptr;
        // Optional: the end-of-level screen's way back to the menu, which Back takes there.
        platform::Button* EndLevelBackToMenu = nullptr;
    };

    explicit LevelBackKey(const Parts& parts);

protected:
    void Back() override;

private:
    platform::Handle<Panels::MainScenePanelsHub> _panelsHub;
    platform::Handle<Popups::MainScenePopupsHub> _popupsHub;
    platform::Handle<UI::PauseOnLeaving> _pauseOnLeaving;
    platform::Handle<platform::Button> _failureBackToMenu;
    platform::Handle<platform::Button> _endLevelBackToMenu;
};

} // namespace Source::Scripts::Main::UI
