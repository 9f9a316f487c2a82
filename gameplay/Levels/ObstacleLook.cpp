/*
 * Finds the picture and collider shape for a kind of hazard, and tells rocks from pits by the
 * ground beneath a box.
 */
#include "gameplay/Levels/ObstacleLook.h"

namespace Source::Scripts::Main::Levels {
namespace {

// Ground that tops out this little above a rock's bottom still carries it (map rounding).
constexpr float StandingTolerance = 0.05f;

} // namespace

const ObstacleLook& LookOf(ObstacleKind kind)
{
    for (const ObstacleLook& look : ObstacleLooks)
        if (look.Kind == kind)
            return look;
    // A kind without a row gets the first one, so the returned reference is valid for every
    // argument.
    return ObstacleLooks.front();
}

ObstacleKind KindOfBox(platform::Vector2 center, platform::Vector2 size, std::span<const MapBox> ground)
{
    const float bottom = center.y - size.y / 2;
    // A box centred at y 1 with height 2 has its bottom at 0, so a piece under its middle that
    // tops out at 0 makes it a rock, and so does one far lower.
    for (const MapBox& piece : ground) {
        const float left = piece.Center.x - piece.Size.x / 2;
        const float right = piece.Center.x + piece.Size.x / 2;
        const float top = piece.Center.y + piece.Size.y / 2;
        if (center.x >= left && center.x <= right && top <= bottom + StandingTolerance)
            return ObstacleKind::Rock;
    }
    return ObstacleKind::Pit;
}

} // namespace Source::Scripts::Main::Levels
