#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "platform/Json.h"

namespace Source::Scripts::Remote::Data {

// The body of a level update; the level id is in the path.
class LevelRequest {
public:
    // Not an aggregate: it is passed to awaited calls, where GCC 12 frees a braced aggregate twice.
    LevelRequest() = default;

    std::int32_t Attempts = 0;
    std::int32_t CollectedCoins = 0;
    SharedArray<std::string> CollectedCoinBoxesIds;
    SharedArray<std::string> CollectedLiveBoxesIds;

    // Every field, in this order, null ones as null.
    platform::Json ToJson() const;
};

} // namespace Source::Scripts::Remote::Data
