#pragma once

#include <array>
#include <span>

#include "gameplay/Levels/LevelMapDefinition.h"

namespace Source::Scripts::Main::Levels {

// How each kind of hazard is drawn. A picture is fitted to its collider, and its opaque shape
// is the collider's shape (the level validator checks every kind's picture), so a player is
// hit exactly where the drawing is.
enum class ObstacleKind {
    Rock,  // a rectangle standing on the ground
    Pit,   // a rectangle with no ground under it: the floor of a gap
    Round, // a circle
};

// The shape a kind's collider has within its picture's rectangle.
enum class ColliderShape { Rectangle, InscribedCircle };

struct ObstacleLook {
    ObstacleKind Kind;
    const char* Sprite;
    ColliderShape Shape;
};

inline constexpr std::array<ObstacleLook, 3> ObstacleLooks{{
    {ObstacleKind::Rock, "Sprites/Level/obstacle", ColliderShape::Rectangle},
    {ObstacleKind::Pit, "Sprites/Level/obstacle-pit", ColliderShape::Rectangle},
    {ObstacleKind::Round, "Sprites/Level/obstacle-round", ColliderShape::InscribedCircle},
}};

const ObstacleLook& LookOf(ObstacleKind kind);

// The kind of one of an obstacle's rectangles (world units), given every ground rectangle of
// the map: a rock when some ground lies under its middle, a pit's floor otherwise.
ObstacleKind KindOfBox(platform::Vector2 center, platform::Vector2 size, std::span<const MapBox> ground);

} // namespace Source::Scripts::Main::Levels
