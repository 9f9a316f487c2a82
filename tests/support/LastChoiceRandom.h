#pragma once

#include "platform/Random.h"

namespace Morvane::Tests {

// Draws the top of every range: a stage's promo code goes to the stage's last level, so a test
// of the level that holds it does not depend on the draw.
class LastChoiceRandom final : public platform::IRandom {
public:
    int Range(int minInclusive, int maxExclusive) override { return maxExclusive > minInclusive ? maxExclusive - 1 : minInclusive; }
};

} // namespace Morvane::Tests
