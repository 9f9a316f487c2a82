#pragma once

#include <memory>

#include "platform/Physics.h"

namespace platform::box2d {

// The physics world on Box2D: the same physics in the game and in its tests.
std::unique_ptr<PhysicsWorld> CreatePhysicsWorld();

} // namespace platform::box2d
