/*
 * Builds the list of sound effects from a JSON record, turning each entry's type name into a
 * SoundType and its path into a clip, and looks entries up by type.
 */
#include "core/Configs/SoundConfig.h"

#include "core/Configs/ContentReader.h"
#include "platform/Log.h"

namespace Source::Scripts::Configs {

// A second entry of the same type is kept in the vector but is not reached from here.
const Configs::SoundData* SoundConfig::Find(Configs::SoundType type) const
{
    for (const auto& entry : SoundData)
        if (entry.SoundType == type)
            return &entry;
    return nullptr;
}

std::shared_ptr<SoundConfig> SoundConfig::FromContent(const platform::Json& json, platform::ResourceStore& store)
{
    if (!ContentReader::IsRecord(json, "SoundConfig"))
        return nullptr;
    auto config = std::make_shared<SoundConfig>();
    ContentReader reader(json, store, "SoundConfig");
    for (const platform::Json* item : reader.Objects("SoundData")) {
        ContentReader entry(*item, store, "SoundConfig.SoundData");
        OptionalString typeName;
        OptionalString clip;
        entry.Read("SoundType", typeName);
        entry.Read("Clip", clip);
        // A missing type name becomes an empty text, which matches no name in the table, so that
        // entry is skipped with the warning like a misspelled one. The other entries still load.
        const auto type = SoundTypeNamed(typeName.value_or(""));
        if (!type) {
            platform::Log::Warning("Content record 'SoundConfig': unknown sound type '" + typeName.value_or("") + "'");
            continue;
        }
        // An entry without a path is stored with a null clip.
        config->SoundData.push_back({*type, clip ? store.LoadAudioClip(*clip) : nullptr});
    }
    return config;
}

} // namespace Source::Scripts::Configs
