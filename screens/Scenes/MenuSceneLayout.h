#pragma once

#include "platform/Scene.h"

namespace Source::Scripts::Scenes {

// Lays the menu scene out: the home view with the lives, the balance, its buttons and the
// leaderboard; the level list with a button for every level of the largest stage; the help
// pages; the promo code list; the popups with their hub; the loading screen; and the boot
// object, which registers the menu's services before its first frame.
void LayOutMenuScene(platform::Scene& scene);

} // namespace Source::Scripts::Scenes
