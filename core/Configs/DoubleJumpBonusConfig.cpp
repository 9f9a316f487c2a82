/*
 * Builds the double jump bonus settings from a JSON record, starting from the class defaults and
 * overwriting the fields the record gives. A record that is not an object yields null.
 */
#include "core/Configs/DoubleJumpBonusConfig.h"

#include "core/Configs/ContentReader.h"

namespace Source::Scripts::Configs {

std::shared_ptr<DoubleJumpBonusConfig> DoubleJumpBonusConfig::FromContent(const platform::Json& json, platform::ResourceStore& store)
{
    if (!ContentReader::IsRecord(json, "DoubleJumpBonusConfig"))
        return nullptr;
    auto config = std::make_shared<DoubleJumpBonusConfig>();
    ContentReader reader(json, store, "DoubleJumpBonusConfig");
    // Keys must match the content letter for letter; another spelling counts as missing and keeps
    // the default without a warning.
    reader.Read("RequiredAmonunt", config->RequiredAmonunt);
    reader.Read("MaxJumpsCount", config->MaxJumpsCount);
    reader.Read("Duration", config->Duration);
    return config;
}

} // namespace Source::Scripts::Configs
