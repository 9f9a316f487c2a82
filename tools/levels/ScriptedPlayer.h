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
    // How far above a hazard's top the feet must be at a jump's top to need no second jump.
    static constexpr float DoubleJumpMargin = 0.3f;
    // A hazard this high over the feet asks for both jumps, the first taken this far before it.
    static constexpr float TallHazard = 1.8f;
    static constexpr float TallTakeOffDistance = 2.8f;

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
                    Add(at.x + (circle.center.x - circle.radius) * scale.x, at.x + (circle.center.x + circle.radius) * scale.x,
                        at.y + (circle.center.y + circle.radius) * scale.y);
                for (const auto& box : boxes)
                    Add(at.x + (box.center.x - box.size.x / 2) * scale.x, at.x + (box.center.x + box.size.x / 2) * scale.x,
                        at.y + (box.center.y + box.size.y / 2) * scale.y);
            }
        }
        std::ranges::sort(_hazards, {}, &Hazard::left);
    }

    // A stretch to jump over that is no obstacle: a step up in the ground, which the character
    // cannot run up.
    void AddJump(float left, float right, float top)
    {
        Add(left, right, top);
        std::ranges::sort(_hazards, {}, &Hazard::left);
    }

    // Whether to tap now, with the character's middle at x; it takes off only from the ground.
    bool ShouldJump(float x, bool grounded) { return ShouldJump(x, grounded, 0, false); }

    // The same while a double jump may run: a hazard higher over the feet than one jump reaches
    // is taken earlier, so that the second jump, at the first one's top, carries the character
    // over it.
    bool ShouldJump(float x, bool grounded, float feet, bool doubleJumpRuns)
    {
        while (_next < _hazards.size() && (_hazards[_next].jumped || _hazards[_next].right < x))
            ++_next;
        if (_next == _hazards.size() || !grounded)
            return false;
        Hazard& hazard = _hazards[_next];
        const bool tall = doubleJumpRuns && hazard.top - feet > TallHazard;
        if (hazard.left - x > (tall ? TallTakeOffDistance : TakeOffDistance))
            return false;
        hazard.jumped = true;
        _flight = _next;
        _doubled = false;
        return true;
    }

    // Whether to tap again in the air, while a double jump runs: once a flight, at its top, when
    // the feet are not yet clear of the hazard the jump was taken for.
    bool ShouldJumpAgain(float x, float feet, bool falling)
    {
        if (_flight >= _hazards.size() || _doubled || !falling)
            return false;
        const Hazard& hazard = _hazards[_flight];
        if (x > hazard.right || feet > hazard.top + DoubleJumpMargin)
            return false;
        _doubled = true;
        ++_doubleJumps;
        return true;
    }
    std::size_t DoubleJumps() const { return _doubleJumps; }

    std::size_t HazardCount() const { return _hazards.size(); }
    std::size_t Jumps() const
    {
        return static_cast<std::size_t>(std::ranges::count_if(_hazards, [](const Hazard& hazard) { return hazard.jumped; }));
    }

private:
    struct Hazard {
        float left;
        float right;
        float top;
        bool jumped = false;
    };

    // Stretches that touch or overlap are one: the obstacles of a gap, the pieces of a rock.
    void Add(float left, float right, float top)
    {
        for (Hazard& hazard : _hazards)
            if (left <= hazard.right && right >= hazard.left) {
                hazard.left = std::min(hazard.left, left);
                hazard.right = std::max(hazard.right, right);
                hazard.top = std::max(hazard.top, top);
                return;
            }
        _hazards.push_back({left, right, top});
    }

    std::vector<Hazard> _hazards;
    std::size_t _next = 0;
    std::size_t _flight = static_cast<std::size_t>(-1);
    bool _doubled = false;
    std::size_t _doubleJumps = 0;
};

} // namespace Morvane::Levels
