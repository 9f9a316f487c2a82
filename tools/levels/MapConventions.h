#pragma once

#include <string>
#include <vector>

#include "gameplay/Levels/LevelMapDefinition.h"

namespace Morvane::Levels {

// The rules of content/Levels/README.md that the game's loader cannot see object by object:
// where the character starts, whether the finish lies on its way, and what may not overlap.
// Each broken rule is one message naming the map's file and the object.
class MapConventions {
public:
    // The character's capsule, centred on its position.
    static constexpr float CharacterWidth = 0.6f;
    static constexpr float CharacterHeight = 1.2f;
    // How far above the ground a spawn point may leave the character's feet.
    static constexpr float SpawnDropAllowed = 0.5f;
    // What a jump of the game's tuning reaches above the ground it takes off from, and a
    // double jump while its pick-up runs.
    static constexpr float JumpReach = 2.0f;
    static constexpr float DoubleJumpReach = 3.5f; // the jump's 2 m and the second's 1.5 m

    static std::vector<std::string> Check(const Source::Scripts::Main::Levels::LevelMapDefinition& map);
};

} // namespace Morvane::Levels
