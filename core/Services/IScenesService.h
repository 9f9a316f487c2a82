#pragma once

#include "core/ICoroutineRunner.h"
#include "core/IService.h"
#include "core/Services/SceneNames.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Services {

// Switches from the scene shown to another behind a loading screen. Lives for the whole run.
class IScenesService : public virtual Infrastructure::IService {
public:
    // Drops the services of the scene being left, then loads the scene on a frame routine of the
    // runner, which belongs to the scene being left and ends with it. The loading screen (may be
    // empty) is shown at once. A request made while a switch runs is ignored. Returns at once.
    virtual void LoadSceneAsync(SceneNames sceneName, Infrastructure::ICoroutineRunner& coroutineRunner,
        platform::Handle<platform::SceneObject> loadingScreen) = 0;
};

} // namespace Source::Scripts::Services
