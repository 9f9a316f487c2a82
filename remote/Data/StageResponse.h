#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "platform/Json.h"
#include "remote/Data/PromoCodeResponse.h"

namespace Source::Scripts::Remote::Data {

// One stage of the stage list.
class StageResponse {
public:
    OptionalString InGameId;
    float PassPercent = 0;
    std::int32_t RewardAmount = 0;
    bool IsPassed = false;
    std::shared_ptr<PromoCodeResponse> PromoCode;

    // Fails with WireFormatError when the JSON does not fit.
    static std::shared_ptr<StageResponse> FromJson(const platform::Json& json);
};

} // namespace Source::Scripts::Remote::Data
