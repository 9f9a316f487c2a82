#pragma once

#include "gameplay/Bonuses/IBonus.h"
#include "platform/Component.h"

namespace Source::Scripts::Main::Bonuses {

// While active, coins are picked from further away and fly to the character.
class MagnetBonus final : public IBonus {};

// Marks a magnet pick-up of a level map.
class MagnetBonusView final : public platform::Component {};

} // namespace Source::Scripts::Main::Bonuses
