#pragma once

#include <memory>
#include <vector>

#include "core/Configs/LevelData.h"
#include "platform/Sprite.h"

namespace Source::Scripts::Services {

// What the menu (or a restart) hands to the level scene: the level to build and its stage's
// backgrounds.
struct MainSceneData {
    std::shared_ptr<Configs::LevelData> LevelData;
    std::shared_ptr<platform::Sprite> StartBackgroundSprite;
    std::vector<std::shared_ptr<platform::Sprite>> BackgroundSpritesLoop;
    std::shared_ptr<platform::Sprite> EndBackgroundSprite;
};

} // namespace Source::Scripts::Services
