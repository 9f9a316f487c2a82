#pragma once

#include <vector>

#include "platform/Vector.h"

namespace Morvane::Bench {

// What a level map places, and the shapes each kind has in the game: the same in the level on
// the gameplay services and in the bare Box2D world, so both simulate one map.
enum class MapItemKind { Coin, Obstacle, Magnet, DoubleJump, Finish };

struct MapItem {
    MapItemKind kind;
    platform::Vector2 at;
};

struct BenchMap {
    // Flat ground from -GroundMargin to length + GroundMargin with its top at y = 0.
    float length = 0;
    std::vector<MapItem> items;
};

struct MapShapes {
    static constexpr float GroundMargin = 10;
    static constexpr float CoinRadius = 0.3f;
    static constexpr platform::Vector2 ObstacleSize{0.5f, 1};
    // Bonus pick-ups and the finish are tall columns, crossed at any height.
    static constexpr platform::Vector2 PickUpSize{0.5f, 10};
    static constexpr platform::Vector2 FinishSize{1, 10};
    static constexpr platform::Vector2 CharacterSize{0.6f, 1.2f};
    static constexpr platform::Vector2 CharacterStart{0, 0.6f};
};

// The play of the synthetic level: one tap starts the run, then a jump every JumpEvery seconds.
struct SyntheticPlay {
    static constexpr double JumpEvery = 1.5;
};

// A synthetic level of `segments` stretches of 200 m, each with 100 coins on the path, 20
// obstacles where the scripted jumps clear them, 2 magnets and 2 double-jump pick-ups where the
// character is on the ground, and the finish at the end.
BenchMap SyntheticMap(int segments, float moveSpeed);

} // namespace Morvane::Bench
