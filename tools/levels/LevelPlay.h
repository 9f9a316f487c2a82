#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "gameplay/Levels/LevelMapDefinition.h"
#include "platform/ResourceStore.h"

namespace Morvane::Levels {

// One play of a content level, headless on the real physics, by the scripted player: the
// first tap starts the run, and the play ends with the level's end, the first attempt lost,
// or after the time a level may take.
struct LevelPlayResult {
    bool Won = false;
    std::string Why; // when not won
    double Seconds = 0;
    std::int32_t Coins = 0;
    std::int32_t CoinsPlaced = 0;
    std::size_t Jumps = 0;
    std::size_t DoubleJumps = 0; // of the jumps, those taken again in the air
    // The least height between the character's feet and an obstacle's top while it flew over
    // one; nothing when it jumped over none.
    std::optional<float> TightestClearance;
};

class LevelPlay {
public:
    static constexpr double MaxSeconds = 180;

    // Plays the level of the content folder's store; the save file goes to the data folder.
    static LevelPlayResult Play(std::shared_ptr<platform::ResourceStore> content, const std::filesystem::path& dataFolder,
        const std::string& levelId, const Source::Scripts::Main::Levels::LevelMapDefinition& map);
};

} // namespace Morvane::Levels
