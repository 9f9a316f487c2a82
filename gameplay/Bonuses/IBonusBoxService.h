#pragma once

#include "core/IService.h"

namespace Source::Scripts::Main::Bonuses {

// Pays the lives and coins boxes the character opens; it has no members.
class IBonusBoxService : public virtual Infrastructure::IService {};

} // namespace Source::Scripts::Main::Bonuses
