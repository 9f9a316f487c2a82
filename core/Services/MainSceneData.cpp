/*
 * Packs a level and its stage's backgrounds into one record for the level scene, and flattens that
 * record's pictures into a single list for preloading.
 */
#include "core/Services/MainSceneData.h"

namespace Source::Scripts::Services {

std::shared_ptr<MainSceneData> MainSceneData::ForLevel(std::shared_ptr<Configs::LevelData> level, const Configs::StageData& stage)
{
    auto data = std::make_shared<MainSceneData>();
    data->LevelData = std::move(level);
    data->StartBackgroundSprite = stage.StartBackgroundSprite;
    data->BackgroundSpritesLoop = stage.BackgroundSpritesLoop;
    data->EndBackgroundSprite = stage.EndBackgroundSprite;
    data->LevelsBackground = stage.LevelsBackground;
    data->GroundSprites = stage.GroundSprites;
    data->DarkSky = stage.DarkSky;
    return data;
}

std::vector<std::shared_ptr<platform::Sprite>> MainSceneData::Pictures() const
{
    // The three single pictures come first, then the loop, then the ground: 2 loop and 3 ground
    // sprites give 8 entries. An unset sprite stays in the list as a null.
    std::vector<std::shared_ptr<platform::Sprite>> pictures{StartBackgroundSprite, EndBackgroundSprite, LevelsBackground};
    pictures.insert(pictures.end(), BackgroundSpritesLoop.begin(), BackgroundSpritesLoop.end());
    pictures.insert(pictures.end(), GroundSprites.begin(), GroundSprites.end());
    return pictures;
}

} // namespace Source::Scripts::Services
