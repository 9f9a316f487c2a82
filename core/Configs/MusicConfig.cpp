/*
 * Reads the stage tracks and the menu track from one JSON record, loading the clips through the
 * store as it goes, and finds a stage's entry by a linear search in content order.
 */
#include "core/Configs/MusicConfig.h"

#include "core/Configs/ContentReader.h"

namespace Source::Scripts::Configs {

// The pointer refers into the MusicData vector, so it holds only while the config lives and the
// vector is unchanged.
const Configs::MusicData* MusicConfig::Find(const OptionalString& stageId) const
{
    for (const auto& entry : MusicData)
        if (entry.StageId == stageId)
            return &entry;
    return nullptr;
}

std::shared_ptr<MusicConfig> MusicConfig::FromContent(const platform::Json& json, platform::ResourceStore& store)
{
    if (!ContentReader::IsRecord(json, "MusicConfig"))
        return nullptr;
    auto config = std::make_shared<MusicConfig>();
    ContentReader reader(json, store, "MusicConfig");
    for (const platform::Json* item : reader.Objects("MusicData")) {
        ContentReader entry(*item, store, "MusicConfig.MusicData");
        Configs::MusicData data;
        OptionalString clip;
        entry.Read("StageId", data.StageId);
        entry.Read("Clip", clip);
        // An entry without a clip path is still added, with a null Clip, so a caller of Find has
        // to check the clip as well as the entry.
        if (clip)
            data.Clip = store.LoadAudioClip(*clip);
        config->MusicData.push_back(std::move(data));
    }
    OptionalString menu;
    reader.Read("MenuClip", menu);
    if (menu)
        config->MenuClip = store.LoadAudioClip(*menu);
    return config;
}

} // namespace Source::Scripts::Configs
