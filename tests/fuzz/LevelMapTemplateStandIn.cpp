// The level map target reads maps and never builds them: the template the loader keeps beside
// a map is an empty recipe here, and the level's components stay out of the fuzz build.
#include "gameplay/Levels/LevelMapTemplate.h"

namespace Source::Scripts::Main::Levels {

platform::Template LevelMapTemplate::Make(std::shared_ptr<const LevelMapDefinition> map)
{
    return {map ? map->File : std::string(), nullptr};
}

} // namespace Source::Scripts::Main::Levels
