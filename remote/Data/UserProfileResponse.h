#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "platform/Json.h"

namespace Source::Scripts::Remote::Data {

// The answer of the profile read.
class UserProfileResponse {
public:
    OptionalString Id;
    OptionalString UserName;
    OptionalString Phone;
    std::int32_t Coins = 0;
    std::int32_t Lives = 0;
    std::optional<platform::DateTime> LifeLostAt;
    OptionalString LastOpenedLevelId;

    // Fails with WireFormatError when the JSON does not fit.
    static std::shared_ptr<UserProfileResponse> FromJson(const platform::Json& json);
};

} // namespace Source::Scripts::Remote::Data
