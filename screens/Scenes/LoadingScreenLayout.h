#pragma once

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Scenes {

// The loading screen every scene shows while the game loads: a full canvas that takes the taps
// meant for what lies beneath, the running character and "Загрузка…". A root object, laid out
// after the rest of the scene so it is drawn over it; hidden unless shown.
platform::SceneObject& LayOutLoadingScreen(platform::Scene& scene, bool shown);

} // namespace Source::Scripts::Scenes
