#pragma once

#include <memory>
#include <vector>

#include "core/SharedArray.h"
#include "platform/AudioClip.h"
#include "platform/Json.h"
#include "platform/ResourceStore.h"

namespace Source::Scripts::Configs {

struct MusicData {
    OptionalString StageId;
    std::shared_ptr<platform::AudioClip> Clip;
};

// The track of each stage (the first entry with the stage's id) and of the menu.
class MusicConfig {
public:
    static constexpr std::string_view ContentTypeName = "MusicConfig";

    std::vector<Configs::MusicData> MusicData;
    std::shared_ptr<platform::AudioClip> MenuClip;

    // The first entry of the stage, or null.
    const Configs::MusicData* Find(const OptionalString& stageId) const;

    // Entries are {"StageId": id, "Clip": resource path}; "MenuClip" is a resource path.
    static std::shared_ptr<MusicConfig> FromContent(const platform::Json& json, platform::ResourceStore& store);
};

} // namespace Source::Scripts::Configs
