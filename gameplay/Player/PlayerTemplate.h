#pragma once

#include "platform/Template.h"

namespace Source::Scripts::Main::Player {

// The character as the level builds it: a rigid body and an upright capsule on the "Player"
// layer, and its three looks (default, double jump, magnet), each an animator on a child of its
// own, switched by the appearance. The one place that lays the character out.
class PlayerTemplate {
public:
    static platform::Template Make();
};

} // namespace Source::Scripts::Main::Player
