#pragma once

#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "screens/Scenes/CanvasBuilder.h"

namespace Source::Scripts::Scenes {

// The sound switch as the menu and the pause panel show it: the toggle, a square at the left
// of the bounds, and its caption beside it.
platform::Toggle& LayOutSoundSwitch(const CanvasBuilder& build, platform::Rect bounds, platform::SceneObject& parent);

} // namespace Source::Scripts::Scenes
