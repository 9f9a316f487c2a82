#pragma once

#include <vector>

#include "platform/Vector.h"

namespace Source::Scripts::Main::Levels {
struct LevelMapDefinition;
}

namespace Morvane::Bench {

// What a level map places, as the shapes the game gives each: the level on the gameplay
// services and the bare Box2D world are built from the same list, so both simulate one map.
enum class MapItemKind { Ground, Obstacle, Coin, Magnet, DoubleJump, Finish, TouchArea };

struct MapItem {
    MapItemKind kind;
    platform::Vector2 at; // the centre
    platform::Vector2 size;
    bool round = false; // a circle as wide as size.x
};

struct BenchMap {
    platform::Vector2 start; // the character's centre
    std::vector<MapItem> items;
};

// The character's capsule, as the player template has it.
inline constexpr platform::Vector2 CharacterSize{0.6f, 1.2f};

// The play of the synthetic level: one tap starts the run, then a jump every JumpEvery seconds.
inline constexpr double JumpEvery = 1.5;

// A synthetic level of `segments` stretches of 200 m on flat ground, each with 100 coins on the
// path, 20 obstacles where the scripted jumps clear them, 2 magnets and 2 double-jump pick-ups
// where the character is on the ground, and the finish at the end.
BenchMap SyntheticMap(int segments, float moveSpeed);

// The shapes of a level map read from its Tiled file.
BenchMap MapOfLevel(const Source::Scripts::Main::Levels::LevelMapDefinition& level);

} // namespace Morvane::Bench
