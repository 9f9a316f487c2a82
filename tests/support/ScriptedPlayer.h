#pragma once

// The level validator's scripted player, by the name the suites know it by.
#include "tools/levels/ScriptedPlayer.h"

namespace Morvane::Tests {
using Levels::ScriptedPlayer;
} // namespace Morvane::Tests
