#pragma once

#include <string_view>

#include "platform/Scene.h"

namespace Source::Scripts::Scenes {

// Lays the level scene out: the camera and its follower, the backdrop's container and segment,
// the blackout, the level's displays and buttons, its panels and popups with their hubs, the
// countdown, the panel shown when the level cannot be opened, and last the boot object, whose
// creation assembles the level. What the scene builder registered for the level's build index
// calls it; the level to play is the one the run's cache hands over.
void LayOutMainScene(platform::Scene& scene, bool developmentTools = false);

// Names of the objects the end-of-level screen and the level's buttons are found by.
inline constexpr std::string_view LevelScreensName = "LevelScreens";
inline constexpr std::string_view EndLevelPanelName = "EndLevelPanel";
inline constexpr std::string_view MainSceneButtonsName = "MainSceneButtons";

} // namespace Source::Scripts::Scenes
