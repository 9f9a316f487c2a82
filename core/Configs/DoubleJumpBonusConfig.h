#pragma once

#include <cstdint>
#include <memory>

#include "platform/Json.h"
#include "platform/ResourceStore.h"

namespace Source::Scripts::Configs {

class DoubleJumpBonusConfig {
public:
    static constexpr std::string_view ContentTypeName = "DoubleJumpBonusConfig";

    // Pick-ups needed (and used up) per activation.
    std::int32_t RequiredAmonunt = 1;
    // Jumps allowed in a row while the bonus lasts.
    std::int32_t MaxJumpsCount = 2;
    float Duration = 10;

    static std::shared_ptr<DoubleJumpBonusConfig> FromContent(const platform::Json& json, platform::ResourceStore& store);
};

} // namespace Source::Scripts::Configs
