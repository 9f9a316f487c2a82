#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "platform/Json.h"

namespace Source::Scripts::Remote::Data {

// The body of the profile update.
class UserProfileRequest {
public:
    // Not an aggregate: it is passed to awaited calls, where GCC 12 frees a braced aggregate twice.
    UserProfileRequest() = default;

    std::int32_t Lives = 0;
    std::optional<platform::DateTime> LifeLostAt;
    OptionalString LastOpenedLevelId;

    // Every field, in this order, null ones as null.
    platform::Json ToJson() const;
};

} // namespace Source::Scripts::Remote::Data
