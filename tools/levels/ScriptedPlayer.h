#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Levels/Obstacle.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace Morvane::Levels {

// A player who looks ahead along the built map: every obstacle (a rock, or the hazard at the
// bottom of a gap in the ground) is the stretch of x its colliders cover, and a jump taken when
// the character stands about 1.3 m before a stretch clears it: a jump of the game's tuning
// (2 m high at 3 m/s) carries the 0.6 m wide character over a rock from 0.9 to 2.4 m before
// it, and over a gap of up to 2 m from 0.3 to 1.9 m before it.
class ScriptedPlayer {
public:
    static constexpr float TakeOffDistance = 1.3f;

    explicit ScriptedPlayer(const Source::Scripts::Main::Levels::LevelMap& map)
    {
        for (const Source::Scripts::Main::Obstacle* obstacle :
            map.Owner().GetComponentsInChildren<Source::Scripts::Main::Obstacle>(true)) {
            const platform::SceneObject& object = obstacle->Owner();
            const platform::Vector3 at = object.Position();
            const platform::Vector3 scale = object.LossyScale();
            for (const platform::Collider2D* collider : object.GetComponentsInChildren<platform::Collider2D>(true)) {
                std::vector<platform::Collider2D::Circle> circles;
                std::vector<platform::Collider2D::Box> boxes;
                collider->Describe(circles, boxes);
                for (const auto& circle : circles)
                    Add(at.x + (circle.center.x - circle.radius) * scale.x, at.x + (circle.center.x + circle.radius) * scale.x);
                for (const auto& box : boxes)
                    Add(at.x + (box.center.x - box.size.x / 2) * scale.x, at.x + (box.center.x + box.size.x / 2) * scale.x);
            }
        }
        std::ranges::sort(_hazards, {}, &Hazard::left);
    }

    // A stretch to jump over that is no obstacle: a step up in the ground, which the character
    // cannot run up.
    void AddJump(float left, float right)
    {
        Add(left, right);
        std::ranges::sort(_hazards, {}, &Hazard::left);
    }

    // Whether to tap now, with the character's middle at x; it takes off only from the ground.
    bool ShouldJump(float x, bool grounded)
    {
        while (_next < _hazards.size() && (_hazards[_next].jumped || _hazards[_next].right < x))
            ++_next;
        if (_next == _hazards.size() || !grounded)
            return false;
        Hazard& hazard = _hazards[_next];
        if (hazard.left - x > TakeOffDistance)
            return false;
        hazard.jumped = true;
        return true;
    }

    std::size_t HazardCount() const { return _hazards.size(); }
    std::size_t Jumps() const
    {
        return static_cast<std::size_t>(std::ranges::count_if(_hazards, [](const Hazard& hazard) { return hazard.jumped; }));
    }

private:
    struct Hazard {
        float left;
        float right;
        bool jumped = false;
    };

    // Stretches that touch or overlap are one: the obstacles of a gap, the parts of a rock.
    void Add(float left, float right)
    {
        for (Hazard& hazard : _hazards)
            if (left <= hazard.right && right >= hazard.left) {
                hazard.left = std::min(hazard.left, left);
                hazard.right = std::max(hazard.right, right);
                return;
            }
        _hazards.push_back({left, right});
    }

    std::vector<Hazard> _hazards;
    std::size_t _next = 0;
};

} // namespace Morvane::Levels
