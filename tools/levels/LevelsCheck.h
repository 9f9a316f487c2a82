#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/Levels/LevelMapDefinition.h"
#include "tools/levels/LevelPlay.h"
#include "tools/levels/TapSearch.h"

namespace Morvane::Levels {

// Every level of a content folder, stage by stage: the catalogue of stage and level records
// checked, each map read by the game's loader and checked against its conventions, the taps that
// win it searched for frame by frame, and those taps played on the game itself.
class LevelsCheck {
public:
    // What a designer reads about a level and what refuses it.
    static constexpr int NarrowestWindowMs = 150;
    static constexpr int ReactionAfterLandingMs = 250;
    static constexpr double FirstTapSeconds = 2;
    // How far the finish's marker may stand from where the run meets the finish.
    static constexpr float FinishMarkerDistance = 1.0f;

    struct Level {
        std::string Stage;
        std::string Id;
        std::string Map;  // the map's resource path ("Levels/1-1")
        std::string File; // its file, as messages name it ("Levels/1-1.tmj")
        bool FirstOfStage = false;
        bool LastOfStage = false;
        std::vector<std::string> Problems; // every refusal, each naming the file, object and place
        bool Searched = false;
        TapSearch::Result Search;
        float Length = 0; // from the spawn point to the finish, in metres
        int CoinsPlaced = 0;
        bool Played = false;
        LevelPlayResult Play;

        bool Passed() const { return Problems.empty() && Played && Play.Won; }
        // The narrowest window of the winning taps in milliseconds; nothing without taps.
        std::optional<int> NarrowestMs() const;
    };

    struct Report {
        std::vector<std::string> Catalogue; // stage and level records that do not fit together
        std::vector<Level> Levels;
    };

    // Every level, or only those named (the catalogue is checked whole either way); of those, a
    // share for checks that run side by side: the levels whose place in the game's order,
    // counted from 0, leaves shareIndex when divided by shareCount.
    static Report Run(const std::filesystem::path& content, const std::optional<std::vector<std::string>>& only = std::nullopt,
        int shareIndex = 0, int shareCount = 1);

    // The table, a line a level with its taps below, then the problems; true when the catalogue
    // and every level passed.
    static bool Print(const Report& report, std::ostream& out);

    // What the play showed of the level's looks, against its map: the backdrop over the whole
    // view, the start sign in the first view, the finish's marker where the run ends.
    static void JudgeLooks(Level& level, const Source::Scripts::Main::Levels::LevelMapDefinition& map);

    static int Milliseconds(int frames) { return static_cast<int>(frames * 1000.0 / 60.0 + 0.5); }
};

} // namespace Morvane::Levels
