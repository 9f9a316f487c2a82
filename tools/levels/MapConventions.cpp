/*
 * Tests the geometry of a map and returns the broken rules as text, going on after each so that
 * one pass shows them all. Objects are first turned into rectangles in world coordinates, and the
 * ground's are gathered before anything else, because the checks of the spawn point, the finish
 * and the obstacles ask them for the height of the ground. The spawn check also sets the running
 * line that the finish check falls back on over a gap.
 */
#include "tools/levels/MapConventions.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace Morvane::Levels {

using Source::Scripts::Main::Levels::LevelMapDefinition;
using Source::Scripts::Main::Levels::MapObject;
using Source::Scripts::Main::Levels::MapObjectKind;

namespace {

// Touching edges are no overlap: coins in a row may stand shoulder to shoulder.
constexpr float Tolerance = 0.01f;

struct Rect {
    float left, bottom, right, top;

    bool Overlaps(const Rect& other) const
    {
        // The rectangles must share more than the tolerance on both axes: spans 0 to 1 and 1 to 2
        // only touch, and 0 to 1 with 0.995 to 2 still does not count.
        return left < other.right - Tolerance && other.left < right - Tolerance && bottom < other.top - Tolerance &&
            other.bottom < top - Tolerance;
    }
    // Both edges are included, so a point on the seam between two pieces of ground is covered and
    // is not taken for a gap.
    bool CoversX(float x) const { return left <= x && x <= right; }
};

// A box's centre is an offset from its object's position. An object at (10, 2) with a box centred
// on (0.5, 0) and sized 1 by 2 gives left 10, bottom 1, right 11 and top 3.
Rect World(const MapObject& object, const Source::Scripts::Main::Levels::MapBox& box)
{
    const float x = object.Position.x + box.Center.x;
    const float y = object.Position.y + box.Center.y;
    return {x - box.Size.x / 2, y - box.Size.y / 2, x + box.Size.x / 2, y + box.Size.y / 2};
}

// What of an object is solid or touching: its boxes, or its bounds when it has none.
std::vector<Rect> Solid(const MapObject& object)
{
    std::vector<Rect> rects;
    for (const auto& box : object.Boxes)
        rects.push_back(World(object, box));
    if (rects.empty())
        rects.push_back(World(object, object.Bounds));
    return rects;
}

bool IsPickUp(MapObjectKind kind)
{
    // A kind not listed here is left out of the pick-up checks, so a new pick-up must be added by
    // hand.
    switch (kind) {
    case MapObjectKind::Coin:
    case MapObjectKind::CoinsBox:
    case MapObjectKind::LivesBox:
    case MapObjectKind::MagnetBonus:
    case MapObjectKind::DoubleJumpBonus:
    case MapObjectKind::PromoCodeBox:
        return true;
    default:
        return false;
    }
}

std::string Kind(MapObjectKind kind)
{
    // Without a default, a compiler that checks switches over enums can point out a kind that has
    // no name yet.
    switch (kind) {
    case MapObjectKind::Ground: return "ground";
    case MapObjectKind::Obstacle: return "obstacle";
    case MapObjectKind::Coin: return "coin";
    case MapObjectKind::CoinsBox: return "coins box";
    case MapObjectKind::LivesBox: return "lives box";
    case MapObjectKind::MagnetBonus: return "magnet";
    case MapObjectKind::DoubleJumpBonus: return "double jump";
    case MapObjectKind::PromoCodeBox: return "promo code box";
    case MapObjectKind::PlayerSpawnPoint: return "spawn point";
    case MapObjectKind::EndLevelTrigger: return "end trigger";
    }
    return "object";
}

std::string Name(const MapObject& object)
{
    std::string text = Kind(object.Kind) + " " + std::to_string(object.MapId);
    if (!object.Name.empty())
        text += " '" + object.Name + "'";
    return text;
}

std::string Metres(float value)
{
    // Rounds to whole tenths, halves away from zero, as the cast alone would cut towards it: 1.25
    // becomes 13 tenths and prints "1.3 m". The remainder of a negative number is negative too,
    // hence the abs below.
    const int tenths = static_cast<int>(value * 10 + (value < 0 ? -0.5f : 0.5f));
    return std::to_string(tenths / 10) + "." + std::to_string(std::abs(tenths % 10)) + " m";
}

} // namespace

std::vector<std::string> MapConventions::Check(const LevelMapDefinition& map)
{
    std::vector<std::string> problems;
    const auto report = [&](const std::string& what) { problems.push_back("Level map '" + map.File + "': " + what); };

    std::vector<Rect> ground;
    for (const MapObject& object : map.Objects)
        if (object.Kind == MapObjectKind::Ground)
            for (const Rect& rect : Solid(object))
                ground.push_back(rect);
    // The highest ground top at x not above the height given, or nothing over a gap.
    const auto groundBelow = [&](float x, float height) {
        // The tolerance lets an object that stands right on a surface find it despite rounding.
        // With tops at 0 and 3 and a height of 1 the answer is 0, as the platform overhead is
        // passed over.
        std::optional<float> top;
        for (const Rect& rect : ground)
            if (rect.CoversX(x) && rect.top <= height + Tolerance && (!top || rect.top > *top))
                top = rect.top;
        return top;
    };

    const MapObject* spawn = nullptr;
    const MapObject* finish = nullptr;
    for (const MapObject& object : map.Objects) {
        if (object.Kind == MapObjectKind::PlayerSpawnPoint)
            spawn = &object;
        if (object.Kind == MapObjectKind::EndLevelTrigger)
            finish = &object;
    }

    // Stays 0 unless the spawn point stands close enough over ground.
    float runLine = 0;
    if (spawn) {
        // The spawn point marks the middle of the character, so the feet are half its height
        // lower.
        const float feet = spawn->Position.y - CharacterHeight / 2;
        const auto top = groundBelow(spawn->Position.x, feet);
        if (!top)
            report(Name(*spawn) + " has no ground below it");
        else if (feet - *top > SpawnDropAllowed)
            report(Name(*spawn) + " leaves the character " + Metres(feet - *top) + " above the ground, more than " + Metres(SpawnDropAllowed));
        else
            runLine = *top;
    }

    if (spawn && finish) {
        const Rect trigger = World(*finish, finish->Bounds);
        const float x = (trigger.left + trigger.right) / 2;
        // Measured under the middle of the trigger; where there is no ground, the height at the
        // spawn point serves instead.
        const float run = groundBelow(x, trigger.top).value_or(runLine);
        // Only a trigger wholly to the left of the spawn point lies behind it. Any other must
        // reach from the running line up to the character's full height, or a run could pass under
        // or over it.
        if (trigger.right < spawn->Position.x)
            report(Name(*finish) + " lies behind the spawn point");
        else if (trigger.bottom > run + Tolerance || trigger.top < run + CharacterHeight - Tolerance)
            report(Name(*finish) + " does not cross the running line from " + Metres(run) + " to " + Metres(run + CharacterHeight) +
                " (make it as high as the map)");
    }

    // A rock higher than a jump reaches stops every run; a double jump reaches further, but only
    // once its pick-up lies on the way before the rock.
    std::optional<float> firstDoubleJump;
    // Only the leftmost pick-up matters, since an obstacle needs just one before it.
    for (const MapObject& object : map.Objects)
        if (object.Kind == MapObjectKind::DoubleJumpBonus && (!firstDoubleJump || object.Position.x < *firstDoubleJump))
            firstDoubleJump = object.Position.x;
    for (const MapObject& object : map.Objects) {
        if (object.Kind != MapObjectKind::Obstacle)
            continue;
        for (const Rect& rect : Solid(object)) {
            // The height is taken from the ground under the obstacle's middle, not from the
            // obstacle's own size, so a rock resting on a ledge is measured from that ledge.
            const auto base = groundBelow((rect.left + rect.right) / 2, rect.bottom);
            if (!base)
                continue; // the hazard at the bottom of a gap
            const float height = rect.top - *base;
            // The pick-up must lie before the near edge; one above or beyond the obstacle comes
            // too late to help.
            const bool doubleJumpBefore = firstDoubleJump && *firstDoubleJump < rect.left;
            const float reach = doubleJumpBefore ? DoubleJumpReach : JumpReach;
            // A height equal to the reach is refused as well.
            if (height >= reach) {
                report(Name(object) + " is " + Metres(height) + " high over the ground, and a " + (doubleJumpBefore ? "double jump" : "jump") +
                    " reaches " + Metres(reach) + ": nobody gets past it");
                // One box that is too high is enough, so an obstacle of several boxes is reported
                // once.
                break;
            }
        }
    }

    std::vector<const MapObject*> pickUps;
    for (const MapObject& object : map.Objects)
        if (IsPickUp(object.Kind))
            pickUps.push_back(&object);
    // A pick-up is tested by its bounds against the boxes of the solid objects, and the first hit
    // ends its search, so it is reported once at most here.
    for (const MapObject* pickUp : pickUps) {
        const Rect area = World(*pickUp, pickUp->Bounds);
        for (const MapObject& other : map.Objects) {
            if (other.Kind != MapObjectKind::Obstacle && other.Kind != MapObjectKind::Ground)
                continue;
            const auto solid = Solid(other);
            if (std::ranges::any_of(solid, [&](const Rect& rect) { return rect.Overlaps(area); })) {
                report(Name(*pickUp) + " lies inside " + Name(other));
                break;
            }
        }
    }
    // Starting j after i takes each pair once and never sets a pick-up against itself.
    for (std::size_t i = 0; i < pickUps.size(); ++i)
        for (std::size_t j = i + 1; j < pickUps.size(); ++j)
            if (World(*pickUps[i], pickUps[i]->Bounds).Overlaps(World(*pickUps[j], pickUps[j]->Bounds)))
                report(Name(*pickUps[i]) + " overlaps " + Name(*pickUps[j]));
    return problems;
}

} // namespace Morvane::Levels
