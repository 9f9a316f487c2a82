#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "platform/Json.h"
#include "remote/Data/LevelResponse.h"

namespace Source::Scripts::Remote::Data {

// The answer of the level list read.
class LevelsResponseList {
public:
    SharedArray<std::shared_ptr<LevelResponse>> Levels;

    // Fails with WireFormatError when the JSON does not fit.
    static std::shared_ptr<LevelsResponseList> FromJson(const platform::Json& json);
};

} // namespace Source::Scripts::Remote::Data
