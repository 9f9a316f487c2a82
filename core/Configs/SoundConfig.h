#pragma once

#include <memory>
#include <vector>

#include "core/Configs/SoundType.h"
#include "platform/AudioClip.h"
#include "platform/Json.h"
#include "platform/ResourceStore.h"

namespace Source::Scripts::Configs {

struct SoundData {
    Configs::SoundType SoundType = Configs::SoundType::CollectCoin;
    std::shared_ptr<platform::AudioClip> Clip;
};

// The clip of each sound effect; the first entry of a type is the one played.
class SoundConfig {
public:
    static constexpr std::string_view ContentTypeName = "SoundConfig";

    std::vector<Configs::SoundData> SoundData;

    // The first entry of the type, or null.
    const Configs::SoundData* Find(Configs::SoundType type) const;

    // Entries are {"SoundType": name, "Clip": resource path}.
    static std::shared_ptr<SoundConfig> FromContent(const platform::Json& json, platform::ResourceStore& store);
};

} // namespace Source::Scripts::Configs
