#pragma once

#include <memory>

#include "gameplay/Services/ISoundService.h"
#include "platform/Scene.h"

namespace morvane::host {

// What the desktop host shows until the game's own scenes exist: every sprite and widget kind
// of the game, Russian text, and a button that plays a sound.
void BuildGallery(platform::Scene& scene, std::shared_ptr<Source::Scripts::Services::ISoundService> sound);

} // namespace morvane::host
