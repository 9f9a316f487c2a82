/*
 * Fills a level's description from its JSON record, or returns null when the JSON is not an
 * object. The map is kept as a path and not loaded here; FindMap looks it up later.
 */
#include "core/Configs/LevelData.h"

#include "core/Configs/ContentReader.h"

namespace Source::Scripts::Configs {

std::shared_ptr<LevelData> LevelData::FromContent(const platform::Json& json, platform::ResourceStore& store)
{
    if (!ContentReader::IsRecord(json, "LevelData"))
        return nullptr;
    auto level = std::make_shared<LevelData>();
    ContentReader reader(json, store, "LevelData");
    reader.Read("Id", level->Id);
    reader.Read("DisplayName", level->DisplayName);
    // Map is a plain string, so it is read through an optional first: a missing, null or mistyped
    // value all end as an empty path.
    OptionalString map;
    reader.Read("Map", map);
    level->Map = map.value_or("");
    reader.Read("CoinsBoxes", level->CoinsBoxes);
    reader.Read("LivesBoxes", level->LivesBoxes);
    reader.Read("IsInitialLevel", level->IsInitialLevel);
    return level;
}

} // namespace Source::Scripts::Configs
