#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Configs/LevelData.h"
#include "core/SharedArray.h"
#include "platform/Sprite.h"

namespace Source::Scripts::Configs {

// One stage: its levels in play order and its pictures.
class StageData {
public:
    static constexpr std::string_view ContentTypeName = "StageData";

    OptionalString Id;
    // Never null; may be empty.
    SharedArray<std::shared_ptr<Configs::LevelData>> LevelData = MakeArray<std::shared_ptr<Configs::LevelData>>();
    std::shared_ptr<platform::Sprite> LevelsBackground;
    OptionalString Name;
    std::shared_ptr<platform::Sprite> StartBackgroundSprite;
    std::vector<std::shared_ptr<platform::Sprite>> BackgroundSpritesLoop;
    std::shared_ptr<platform::Sprite> EndBackgroundSprite;
    // The stage's own ground: the tile, then its left and right ends with a pit's wall; a stage
    // without them keeps the level pieces' own look.
    std::vector<std::shared_ptr<platform::Sprite>> GroundSprites;
    // A sky too dark for the displays' dark ink (the night): they are written light on it.
    bool DarkSky = false;

    // Levels are given as resource paths of level records, in play order.
    static std::shared_ptr<StageData> FromContent(const platform::Json& json, platform::ResourceStore& store);
};

} // namespace Source::Scripts::Configs
