#include "level/BenchMap.h"

#include <cmath>

namespace Morvane::Bench {
namespace {

constexpr float SegmentLength = 200;
constexpr int CoinsPerSegment = 100;
constexpr int ObstaclesPerSegment = 20;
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
    map.length = SegmentLength * static_cast<float>(segments);
    const auto betweenJumps = static_cast<float>(SyntheticPlay::JumpEvery) * moveSpeed;
    auto takeOff = [&](int jump) { return betweenJumps * static_cast<float>(jump); };
    auto pickUpNear = [&](float x) {
        const int jump = static_cast<int>(std::lround((x - PickUpAfterTakeOff) / betweenJumps));
        return takeOff(jump) + PickUpAfterTakeOff;
    };
    for (int segment = 0; segment < segments; ++segment) {
        const float start = SegmentLength * static_cast<float>(segment);
        for (int coin = 0; coin < CoinsPerSegment; ++coin)
            map.items.push_back({MapItemKind::Coin, {start + 1 + 2 * static_cast<float>(coin), 0.8f}});
        for (float share : MagnetsAt)
            map.items.push_back({MapItemKind::Magnet, {pickUpNear(start + share * SegmentLength), 5}});
        for (float share : DoubleJumpsAt)
            map.items.push_back({MapItemKind::DoubleJump, {pickUpNear(start + share * SegmentLength), 5}});
    }
    // Obstacles spread evenly over the jumps, ObstaclesPerSegment to a stretch.
    const float jumpsPerObstacle = SegmentLength / static_cast<float>(ObstaclesPerSegment) / betweenJumps;
    for (int obstacle = 1; obstacle <= ObstaclesPerSegment * segments; ++obstacle) {
        const float x = takeOff(static_cast<int>(std::floor(static_cast<float>(obstacle) * jumpsPerObstacle))) + ObstacleAfterTakeOff;
        if (x < map.length)
            map.items.push_back({MapItemKind::Obstacle, {x, MapShapes::ObstacleSize.y / 2}});
    }
    map.items.push_back({MapItemKind::Finish, {map.length, MapShapes::FinishSize.y / 2}});
    return map;
}

} // namespace Morvane::Bench
