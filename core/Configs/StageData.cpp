#include "core/Configs/StageData.h"

#include "core/Configs/ContentReader.h"

namespace Source::Scripts::Configs {

std::shared_ptr<StageData> StageData::FromContent(const platform::Json& json, platform::ResourceStore& store)
{
    if (!ContentReader::IsRecord(json, "StageData"))
        return nullptr;
    auto stage = std::make_shared<StageData>();
    ContentReader reader(json, store, "StageData");
    reader.Read("Id", stage->Id);
    reader.ReadReferences("LevelData", *stage->LevelData);
    reader.Read("LevelsBackground", stage->LevelsBackground);
    reader.Read("Name", stage->Name);
    reader.Read("StartBackgroundSprite", stage->StartBackgroundSprite);
    reader.Read("BackgroundSpritesLoop", stage->BackgroundSpritesLoop);
    reader.Read("EndBackgroundSprite", stage->EndBackgroundSprite);
    return stage;
}

} // namespace Source::Scripts::Configs
