#pragma once

#include <cstdint>

#include "platform/PhysicsLayers.h"

namespace Source::Scripts::Main::Levels {

struct LevelConstants {
    // Attempts a player has in one play of a level.
    static constexpr std::int32_t AttemptsPerLevel = 3;
    // The layer mask of the ground, which the character's ground probe looks for.
    static constexpr std::uint32_t GroundLayer = platform::LayerMaskOf("Ground");
};

} // namespace Source::Scripts::Main::Levels
