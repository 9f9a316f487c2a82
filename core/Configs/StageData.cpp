/*
 * Builds a stage from one JSON record. A single ContentReader, bound to the record, the store and
 * the type name, fills every field: plain values directly, levels through references, and pictures
 * on demand.
 */
#include "core/Configs/StageData.h"

#include "core/Configs/ContentReader.h"

namespace Source::Scripts::Configs {

std::shared_ptr<StageData> StageData::FromContent(const platform::Json& json, platform::ResourceStore& store)
{
    // Tested before the stage is made, so a value that is no StageData record gives null, not a
    // half-filled stage.
    if (!ContentReader::IsRecord(json, "StageData"))
        return nullptr;
    auto stage = std::make_shared<StageData>();
    ContentReader reader(json, store, "StageData");
    // The backdrops are decoded for the scenes that show them, and let go when those are left.
    reader.Read("Id", stage->Id);
    // Filled in place: the array made by the field's initializer is kept.
    reader.ReadReferences("LevelData", *stage->LevelData);
    reader.ReadOnDemand("LevelsBackground", stage->LevelsBackground);
    reader.Read("Name", stage->Name);
    reader.ReadOnDemand("StartBackgroundSprite", stage->StartBackgroundSprite);
    reader.ReadOnDemand("BackgroundSpritesLoop", stage->BackgroundSpritesLoop);
    reader.ReadOnDemand("EndBackgroundSprite", stage->EndBackgroundSprite);
    reader.ReadOnDemand("GroundSprites", stage->GroundSprites);
    reader.Read("DarkSky", stage->DarkSky);
    return stage;
}

} // namespace Source::Scripts::Configs
