#pragma once

#include <memory>
#include <vector>

#include "gameplay/Levels/LevelMapDefinition.h"
#include "platform/Sprite.h"
#include "platform/Template.h"

namespace platform {
class SceneObject;
}

namespace Source::Scripts::Main::Levels {

// How a level looks and behaves when built: the objects of a checked map as scene objects,
// each with its colliders, behaviours and sprite, under a root carrying the LevelMap. This is
// the one place that lays a level's objects out (sprites, drawing and physics layers).
class LevelMapTemplate {
public:
    static platform::Template Make(std::shared_ptr<const LevelMapDefinition> map);
    // Gives a built level the ground of its stage: the tile, the left end and the right end in
    // that order (fewer leave the rest as they are).
    static void DressGround(platform::SceneObject& level, const std::vector<std::shared_ptr<platform::Sprite>>& stageGround);
};

} // namespace Source::Scripts::Main::Levels
