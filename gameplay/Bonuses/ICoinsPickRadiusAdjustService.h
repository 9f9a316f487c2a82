#pragma once

#include "core/IService.h"

namespace Source::Scripts::Main::Bonuses {

// Keeps the pick radius of the coins the character can reach in step with the active magnets;
// it runs each frame, as the character comes near other coins.
class ICoinsPickRadiusAdjustService : public virtual Infrastructure::IRunnableService {};

} // namespace Source::Scripts::Main::Bonuses
