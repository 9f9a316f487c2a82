/*
 * Produces the item list a level is built from, either by calculation or from a level definition.
 * The calculated map follows the jump rhythm: the run speed gives the distance between take-offs,
 * and obstacles and bonus pick-ups stand at fixed offsets after one. The converted map keeps the
 * definition's order and reduces its objects to boxes and circles.
 */
#include "level/BenchMap.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Levels/LevelMapDefinition.h"

namespace Morvane::Bench {
namespace {

constexpr float SegmentLength = 200;
constexpr float GroundMargin = 10;
constexpr int CoinsPerSegment = 100;
constexpr int ObstaclesPerSegment = 20;
constexpr platform::Vector2 ObstacleSize{0.5f, 1};
// Bonus pick-ups and the finish are tall columns, crossed at any height.
constexpr platform::Vector2 PickUpSize{0.5f, 10};
constexpr platform::Vector2 FinishSize{1, 10};
constexpr float CoinDiameter = 0.6f;
// Where an obstacle stands after a take-off: the middle of the stretch where a 2 m jump carries
// the character's feet above a 1 m obstacle.
constexpr float ObstacleAfterTakeOff = 1.9f;
// Where a pick-up stands after a take-off: the character touches it after landing and before
// the next take-off, so a double jump never cuts a rise short over an obstacle.
constexpr float PickUpAfterTakeOff = 4.7f;
// Where in a stretch the bonus pick-ups are, as fractions of its length.
constexpr float MagnetsAt[] = {0.15f, 0.65f};
constexpr float DoubleJumpsAt[] = {0.4f, 0.9f};

} // namespace

BenchMap SyntheticMap(int segments, float moveSpeed)
{
    BenchMap map;
    map.start = {0, CharacterSize.y / 2};
    const float length = SegmentLength * static_cast<float>(segments);
    // The slab's top lies at y = 0, level with the feet of a character centred at 0.6. One segment
    // gives ground from x = -10 to 210.
    map.items.push_back({MapItemKind::Ground, {length / 2, -0.5f}, {length + 2 * GroundMargin, 1}});
    // The speed has to be above zero, since this distance is a divisor below.
    const auto betweenJumps = static_cast<float>(JumpEvery) * moveSpeed;
    // Jump 0 stands for the tap at x = 0 that starts the run; at a speed of 5 the next take-offs
    // are at 7.5 and 15.
    auto takeOff = [&](int jump) { return betweenJumps * static_cast<float>(jump); };
    auto pickUpNear = [&](float x) {
        // Moves a wanted place to the nearest one that suits a take-off. At a speed of 5, x = 30
        // gives 25.3 / 7.5 = 3.37, so jump 3, and the pick-up stands at 22.5 + 4.7 = 27.2.
        const int jump = static_cast<int>(std::lround((x - PickUpAfterTakeOff) / betweenJumps));
        return takeOff(jump) + PickUpAfterTakeOff;
    };
    for (int segment = 0; segment < segments; ++segment) {
        const float start = SegmentLength * static_cast<float>(segment);
        for (int coin = 0; coin < CoinsPerSegment; ++coin)
            map.items.push_back({MapItemKind::Coin, {start + 1 + 2 * static_cast<float>(coin), 0.8f}, {CoinDiameter, CoinDiameter}, true});
        for (float share : MagnetsAt)
            map.items.push_back({MapItemKind::Magnet, {pickUpNear(start + share * SegmentLength), PickUpSize.y / 2}, PickUpSize});
        for (float share : DoubleJumpsAt)
            map.items.push_back({MapItemKind::DoubleJump, {pickUpNear(start + share * SegmentLength), PickUpSize.y / 2}, PickUpSize});
    }
    // Obstacles spread evenly over the jumps, ObstaclesPerSegment to a stretch.
    const float jumpsPerObstacle = SegmentLength / static_cast<float>(ObstaclesPerSegment) / betweenJumps;
    for (int obstacle = 1; obstacle <= ObstaclesPerSegment * segments; ++obstacle) {
        // Rounding down ties the obstacle to a whole jump. At a speed of 5 there are 1.33 jumps
        // per obstacle, so obstacle 2 gets 2.67, takes jump 2 and stands at 15 + 1.9 = 16.9.
        const float x = takeOff(static_cast<int>(std::floor(static_cast<float>(obstacle) * jumpsPerObstacle))) + ObstacleAfterTakeOff;
        if (x < length)
            map.items.push_back({MapItemKind::Obstacle, {x, ObstacleSize.y / 2}, ObstacleSize});
    }
    map.items.push_back({MapItemKind::Finish, {length, FinishSize.y / 2}, FinishSize});
    return map;
}

BenchMap MapOfLevel(const Source::Scripts::Main::Levels::LevelMapDefinition& level)
{
    using Source::Scripts::Main::Levels::MapObjectKind;
    using Source::Scripts::Main::Levels::MapShape;
    BenchMap map;
    for (const auto& object : level.Objects) {
        const platform::Vector2 centre = object.Position + object.Bounds.Center;
        // A round MapItem has a single width, so an ellipse with unequal sides is kept as the box
        // around it.
        const bool circular = object.Shape == MapShape::Ellipse && object.Bounds.Size.x == object.Bounds.Size.y;
        auto boxes = [&](MapItemKind kind) {
            // Box centres are relative to the object's position, and an object without boxes adds
            // nothing.
            for (const auto& box : object.Boxes)
                map.items.push_back({kind, object.Position + box.Center, box.Size});
        };
        switch (object.Kind) {
        case MapObjectKind::Ground:
            boxes(MapItemKind::Ground);
            break;
        case MapObjectKind::Obstacle:
            // An obstacle without boxes becomes a circle as wide as its bounds; their height plays
            // no part in its radius.
            if (object.Boxes.empty())
                map.items.push_back({MapItemKind::Obstacle, centre, object.Bounds.Size, true});
            else
                boxes(MapItemKind::Obstacle);
            break;
        case MapObjectKind::Coin: {
            // The smaller side keeps the circle inside the bounds: 0.6 by 0.5 gives a diameter of
            // 0.5.
            const float diameter = std::min(object.Bounds.Size.x, object.Bounds.Size.y);
            map.items.push_back({MapItemKind::Coin, centre, {diameter, diameter}, true});
            break;
        }
        case MapObjectKind::MagnetBonus:
            map.items.push_back({MapItemKind::Magnet, centre, object.Bounds.Size, circular});
            break;
        case MapObjectKind::DoubleJumpBonus:
            map.items.push_back({MapItemKind::DoubleJump, centre, object.Bounds.Size, circular});
            break;
        case MapObjectKind::CoinsBox:
        case MapObjectKind::LivesBox:
        case MapObjectKind::PromoCodeBox:
            map.items.push_back({MapItemKind::TouchArea, centre, object.Bounds.Size, circular});
            break;
        case MapObjectKind::PlayerSpawnPoint:
            // The position itself is taken as the character's centre, with no bounds offset. If
            // there are several spawn points, the last one counts.
            map.start = object.Position;
            break;
        case MapObjectKind::EndLevelTrigger:
            map.items.push_back({MapItemKind::Finish, centre, object.Bounds.Size});
            break;
        }
    }
    return map;
}

} // namespace Morvane::Bench
