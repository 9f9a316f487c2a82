#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "platform/Json.h"
#include "remote/Data/StageResponse.h"

namespace Source::Scripts::Remote::Data {

// The answer of the stage list read.
class StagesResponseList {
public:
    SharedArray<std::shared_ptr<StageResponse>> Stages;

    // Fails with WireFormatError when the JSON does not fit.
    static std::shared_ptr<StagesResponseList> FromJson(const platform::Json& json);
};

} // namespace Source::Scripts::Remote::Data
