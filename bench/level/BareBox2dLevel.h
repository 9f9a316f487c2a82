#pragma once

#include <memory>

#include "level/BenchMap.h"

class b2Body;
class b2World;

namespace Morvane::Bench {

// The same map in Box2D alone, as a hand-written Box2D game would hold it: every static shape
// a fixture of one static body, and the character a dynamic body that is given its velocity
// before each step. What a level frame is measured against.
class BareBox2dLevel {
public:
    explicit BareBox2dLevel(const BenchMap& map);
    ~BareBox2dLevel();
    BareBox2dLevel(const BareBox2dLevel&) = delete;
    BareBox2dLevel& operator=(const BareBox2dLevel&) = delete;

    void Step(platform::Vector2 characterVelocity);
    platform::Vector2 CharacterPosition() const;

private:
    std::unique_ptr<b2World> _world;
    b2Body* _character = nullptr;
};

} // namespace Morvane::Bench
