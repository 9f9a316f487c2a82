#pragma once

#include "platform/Engine.h"

namespace platform::headless {

// The devices of tests and simulations: Box2D physics (the game's own), a sound card that keeps
// true state without a speaker, and a system that records what it was asked to do.
EngineDevices Devices();

} // namespace platform::headless
