#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Morvane::Levels {

// The reference back end's seed, made from the content: its stages in the game's order with the
// back end's own facts about each (pass percent, reward, promo code, kept in a file of the back
// end's), and every level with the coin boxes its map holds and what each pays.
class LevelsSeed {
public:
    struct Made {
        nlohmann::json Seed;
        std::vector<std::string> Problems;
    };

    // stages: the back end's stage facts, {"stages": [{"in_game_id": ..., ...}]}; a promo code
    // picture's path is taken relative to that file and written out whole.
    static Made Make(const std::filesystem::path& content, const std::filesystem::path& stages);

    // Where a seed file and the content disagree: stages, levels, coin boxes and their amounts.
    static std::vector<std::string> Compare(const nlohmann::json& seed, const nlohmann::json& made, const std::string& seedFile);
};

} // namespace Morvane::Levels
