/*
 * Builds the magnet bonus settings from a JSON record, or returns null if it is not an object.
 * Fields absent from the record keep the class defaults: {"Duration": 5} leaves RequiredAmonunt at
 * 1 and RadiusMultiplier at 2.
 */
#include "core/Configs/MagnetBonusConfig.h"

#include "core/Configs/ContentReader.h"

namespace Source::Scripts::Configs {

std::shared_ptr<MagnetBonusConfig> MagnetBonusConfig::FromContent(const platform::Json& json, platform::ResourceStore& store)
{
    if (!ContentReader::IsRecord(json, "MagnetBonusConfig"))
        return nullptr;
    auto config = std::make_shared<MagnetBonusConfig>();
    ContentReader reader(json, store, "MagnetBonusConfig");
    reader.Read("RequiredAmonunt", config->RequiredAmonunt);
    reader.Read("RadiusMultiplier", config->RadiusMultiplier);
    reader.Read("Duration", config->Duration);
    return config;
}

} // namespace Source::Scripts::Configs
