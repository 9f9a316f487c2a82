#pragma once

#include <cstdint>
#include <memory>

#include "platform/Json.h"
#include "platform/ResourceStore.h"

namespace Source::Scripts::Configs {

class MagnetBonusConfig {
public:
    static constexpr std::string_view ContentTypeName = "MagnetBonusConfig";

    // Pick-ups needed (and used up) per activation.
    std::int32_t RequiredAmonunt = 1;
    // Factor on the coins' pick radius while the bonus lasts.
    float RadiusMultiplier = 2;
    float Duration = 10;

    static std::shared_ptr<MagnetBonusConfig> FromContent(const platform::Json& json, platform::ResourceStore& store);
};

} // namespace Source::Scripts::Configs
