#pragma once

#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "screens/Panels/BackKey.h"
#include "screens/Panels/MenuScenePanelsHub.h"
#include "screens/Popups/MenuScenePopupsHub.h"

namespace Source::Scripts::Menu {

// The Back key in the menu (Escape, or the phone's back button): it closes the top popup, else
// the open panel (back to the home view), and on the home view asks whether to leave the game.
// Nothing happens while the loading screen is up.
class MenuBackKey final : public Panels::BackKey {
public:
    struct Parts {
        Panels::MenuScenePanelsHub* MenuScenePanelsHub = nullptr;
        Popups::MenuScenePopupsHub* MenuScenePopupsHub = nullptr;
        platform::SceneObject* LoadingScreen = nullptr;
    };

    explicit MenuBackKey(const Parts& parts);

protected:
    void Back() override;

private:
    platform::Handle<Panels::MenuScenePanelsHub> _panelsHub;
    platform::Handle<Popups::MenuScenePopupsHub> _popupsHub;
};

} // namespace Source::Scripts::Menu
