#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "platform/Json.h"

namespace Source::Scripts::Remote::Data {

// One level of the level list.
class LevelResponse {
public:
    OptionalString InGameId;
    std::int32_t Attempts = 0;
    std::int32_t CollectedCoins = 0;
    SharedArray<std::string> CollectedCoinBoxesIds;
    SharedArray<std::string> CollectedLiveBoxesIds;

    // Fails with WireFormatError when the JSON does not fit.
    static std::shared_ptr<LevelResponse> FromJson(const platform::Json& json);
};

} // namespace Source::Scripts::Remote::Data
