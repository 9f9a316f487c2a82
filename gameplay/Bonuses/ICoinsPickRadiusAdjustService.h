#pragma once

#include "core/IService.h"

namespace Source::Scripts::Main::Bonuses {

// Keeps the coins' pick radius in step with the active magnets; it has no members.
class ICoinsPickRadiusAdjustService : public virtual Infrastructure::IService {};

} // namespace Source::Scripts::Main::Bonuses
