#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Panels {

// The Back key in a scene (Escape on a desktop, the back button on a phone): each press goes to
// the scene's own Back, except while the scene's loading screen is up and a switch runs.
class BackKey : public platform::Component {
protected:
    explicit BackKey(platform::SceneObject* loadingScreen);

    virtual void Back() = 0;

    void OnFrame() final;

private:
    platform::Handle<platform::SceneObject> _loadingScreen;
};

} // namespace Source::Scripts::Panels
