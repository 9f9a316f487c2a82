#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "screens/Main/UI/PauseOnLeaving.h"
#include "screens/Panels/MainScenePanelsHub.h"
#include "screens/Popups/MainScenePopupsHub.h"

namespace Source::Scripts::Main::UI {

// The Back key in a level (Escape, or the phone's back button): it closes the top popup or
// panel (closing the pause panel resumes, with the countdown), and otherwise pauses a running
// level. The end-of-level screen stays; nothing happens while the loading screen is up.
class LevelBackKey final : public platform::Component {
public:
    struct Parts {
        Panels::MainScenePanelsHub* MainScenePanelsHub = nullptr;
        Popups::MainScenePopupsHub* MainScenePopupsHub = nullptr;
        UI::PauseOnLeaving* PauseOnLeaving = nullptr;
        platform::SceneObject* LoadingScreen = nullptr;
    };

    explicit LevelBackKey(const Parts& parts);

protected:
    void OnFrame() override;

private:
    void Back();

    platform::Handle<Panels::MainScenePanelsHub> _panelsHub;
    platform::Handle<Popups::MainScenePopupsHub> _popupsHub;
    platform::Handle<UI::PauseOnLeaving> _pauseOnLeaving;
    platform::Handle<platform::SceneObject> _loadingScreen;
};

} // namespace Source::Scripts::Main::UI
