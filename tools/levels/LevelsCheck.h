#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/levels/LevelPlay.h"

namespace Morvane::Levels {

// Every level of a content folder, stage by stage: its map read by the game's loader, the map's
// conventions checked, and the level played by the scripted player.
class LevelsCheck {
public:
    struct Level {
        std::string Stage;
        std::string Id;
        std::string File;
        std::vector<std::string> Problems; // the loader's refusal and every broken convention
        bool Played = false;
        LevelPlayResult Play;

        bool Passed() const { return Problems.empty() && Played && Play.Won; }
    };

    static std::vector<Level> Run(const std::filesystem::path& content);

    // One line a level, then the problems; true when every level passed.
    static bool Print(const std::vector<Level>& levels, std::ostream& out);
};

} // namespace Morvane::Levels
