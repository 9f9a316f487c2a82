#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "screens/Panels/MenuScenePanelsHub.h"
#include "screens/Popups/MenuScenePopupsHub.h"

namespace Source::Scripts::Menu {

// The Back key in the menu (Escape, or the phone's back button): it closes the top popup, else
// the open panel (back to the home view), and on the home view asks whether to leave the game.
// Nothing happens while the loading screen is up.
class MenuBackKey final : public platform::Component {
public:
    struct Parts {
        Panels::MenuScenePanelsHub* MenuScenePanelsHub = nullptr;
        Popups::MenuScenePopupsHub* MenuScenePopupsHub = nullptr;
        platform::SceneObject* LoadingScreen = nullptr;
    };

    explicit MenuBackKey(const Parts& parts);

protected:
    void OnFrame() override;

private:
    void Back();

    platform::Handle<Panels::MenuScenePanelsHub> _panelsHub;
    platform::Handle<Popups::MenuScenePopupsHub> _popupsHub;
    platform::Handle<platform::SceneObject> _loadingScreen;
};

} // namespace Source::Scripts::Menu
