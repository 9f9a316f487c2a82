#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/SharedArray.h"
#include "platform/Json.h"
#include "platform/ResourceStore.h"
#include "platform/Template.h"

namespace Source::Scripts::Configs {

// One hand-made level of a stage.
class LevelData {
public:
    static constexpr std::string_view ContentTypeName = "LevelData";

    OptionalString Id;
    OptionalString DisplayName;
    // Resource path of the level's map template; the level builder instantiates it.
    std::string Map;
    // Authored lists of the map's boxes; the built level finds its boxes itself.
    std::vector<std::string> CoinsBoxes;
    std::vector<std::string> LivesBoxes;
    bool IsInitialLevel = false;

    // The level's map template in the store, or null when the map is missing.
    const platform::Template* FindMap(const platform::ResourceStore& store) const { return store.FindTemplate(Map); }

    static std::shared_ptr<LevelData> FromContent(const platform::Json& json, platform::ResourceStore& store);
};

} // namespace Source::Scripts::Configs
