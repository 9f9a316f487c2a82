/*
 * Checks the Back key each frame and passes a press on to the scene's own Back, unless the loading
 * screen is visible.
 */
#include "screens/Panels/BackKey.h"

#include "platform/Engine.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Panels {

BackKey::BackKey(platform::SceneObject* loadingScreen) : _loadingScreen(Reference(loadingScreen, "The scene's loading screen")) {}

void BackKey::OnFrame()
{
    if (!GetEngine().Input().WasPressed(platform::Key::Back))
        return;
    const platform::SceneObject* loadingScreen = _loadingScreen.Get();
    // A loading screen that no longer exists blocks nothing.
    if (loadingScreen && loadingScreen->IsActiveInHierarchy())
        return;
    Back();
}

} // namespace Source::Scripts::Panels
