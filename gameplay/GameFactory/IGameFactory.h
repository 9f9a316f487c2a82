#pragma once

#include <memory>

#include "core/Configs/LevelData.h"
#include "core/IService.h"

namespace Source::Scripts::Main::Levels {
class LevelMap;
}
namespace Source::Scripts::Main::Player {
class Player;
}

namespace Source::Scripts::Infrastructure::GameFactory {

// Builds the level and the character in the active scene.
class IGameFactory : public virtual IService {
public:
    // The character, from its template; the caller moves it to the spawn point.
    virtual Main::Player::Player& CreatePlayer() = 0;
    // The level's map, with the boxes that earlier plays opened already hidden. Sets the run's
    // current level and stage and the lists of opened boxes. A level of no stage, or a map
    // that cannot be loaded, is refused with a LevelMapError naming it.
    virtual Main::Levels::LevelMap& CreateLevel(const std::shared_ptr<Configs::LevelData>& levelData) = 0;
};

} // namespace Source::Scripts::Infrastructure::GameFactory
