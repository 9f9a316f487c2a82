#pragma once

#include "gameplay/Bonuses/IBonus.h"
#include "platform/Component.h"

namespace Source::Scripts::Main::Bonuses {

// While active, the character may jump more often before landing.
class DoubleJumpBonus final : public IBonus {};

// Marks a double-jump pick-up of a level map.
class DoubleJumpBonusView final : public platform::Component {};

} // namespace Source::Scripts::Main::Bonuses
