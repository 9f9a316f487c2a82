#pragma once

#include "core/GameStartSettings.h"
#include "platform/Scene.h"

namespace Source::Scripts::Scenes {

// Lays the start-up scene out: the loading screen, playing, the retry panel, hidden, and the
// boot object, which starts the game before its first frame with the host's settings.
void LayOutInitScene(platform::Scene& scene, const Infrastructure::GameStartSettings& settings);

} // namespace Source::Scripts::Scenes
