#pragma once

#include <memory>

#include "gameplay/Levels/LevelMapDefinition.h"
#include "platform/Template.h"

namespace Source::Scripts::Main::Levels {

// How a level looks and behaves when built: the objects of a checked map as scene objects,
// each with its colliders, behaviours and sprite, under a root carrying the LevelMap. This is
// the one place that lays a level's objects out (sprites, drawing and physics layers).
class LevelMapTemplate {
public:
    static platform::Template Make(std::shared_ptr<const LevelMapDefinition> map);
};

} // namespace Source::Scripts::Main::Levels
