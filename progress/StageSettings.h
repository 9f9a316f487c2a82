#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/SharedArray.h"
#include "progress/PromoCodeData.h"

namespace Source::Scripts::Progress {

// What the back end says about one stage: how much of its coins completes it, what it pays,
// whether it is already paid, and its promo code.
class StageSettings {
public:
    OptionalString StageId = std::string();
    float PassPercent = 0.8f;
    std::int32_t RewardAmount = 100;
    bool IsPassed = false;
    std::shared_ptr<Menu::Data::PromoCodeData> PromoCode;
};

} // namespace Source::Scripts::Progress
