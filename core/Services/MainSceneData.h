#pragma once

#include <memory>
#include <vector>

#include "core/Configs/LevelData.h"
#include "core/Configs/StageData.h"
#include "platform/Sprite.h"

namespace Source::Scripts::Services {

// What the menu (or a restart) hands to the level scene: the level to build and its stage's
// backgrounds.
struct MainSceneData {
    std::shared_ptr<Configs::LevelData> LevelData;
    std::shared_ptr<platform::Sprite> StartBackgroundSprite;
    std::vector<std::shared_ptr<platform::Sprite>> BackgroundSpritesLoop;
    std::shared_ptr<platform::Sprite> EndBackgroundSprite;
    // The stage's level-list backdrop, which the end-of-level screen shows.
    std::shared_ptr<platform::Sprite> LevelsBackground;
    std::vector<std::shared_ptr<platform::Sprite>> GroundSprites;
    bool DarkSky = false;

    // The level with its stage's pictures.
    static std::shared_ptr<MainSceneData> ForLevel(std::shared_ptr<Configs::LevelData> level, const Configs::StageData& stage);
    // The big pictures the level scene shows, to be decoded before it shows.
    std::vector<std::shared_ptr<platform::Sprite>> Pictures() const;
};

} // namespace Source::Scripts::Services
