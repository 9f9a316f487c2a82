#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ResourceStore.h"
#include "platform/Screen.h"
#include "platform/Vector.h"

namespace Morvane::Levels {

// One play of a content level, headless on the game itself, with taps at given frames: frame 0
// is the frame whose tap starts the run. The play ends with the level's end (and the time the
// end shows before its screen), the first attempt lost, or after the time a level may take.
struct LevelPlayResult {
    bool Won = false;
    std::string Why; // when not won
    int Frames = 0;  // from the run's start to its end
    std::int32_t Coins = 0;
    // The character's position after each frame of the run.
    std::vector<platform::Vector2> Path;
    // Where the camera's view first showed sky that no backdrop image covers, up to the end's
    // time after the finish; nothing when the backdrop always covered it.
    std::optional<std::string> BackdropGap;
    // Whether the first view shows the start sign on every screen, when the stage has one, and
    // where the two are.
    std::optional<bool> StartSignInView;
    std::string StartSignPlace;
    // Where the finish's marker is drawn, when the level draws one.
    std::optional<float> FinishMarkerX;
};

class LevelPlay {
public:
    static constexpr double MaxSeconds = 240;
    // How long the backdrop must cover the view after the finish: the end-of-level screen comes
    // two seconds after it, and the view is seen until then and a little beyond.
    static constexpr double AfterFinishSeconds = 3;
    // The camera's view across: the backdrop must cover the widest screen's (21:9), and the start
    // sign show on the narrowest's (4:3), whose view keeps the height and shows less across.
    static constexpr float WidestViewWidth = platform::Screen::WidestViewWidth;
    static constexpr float NarrowestViewWidth = platform::Screen::NarrowestViewWidth;

    // Plays the level of the content folder's store; the save file goes to the data folder.
    static LevelPlayResult Play(std::shared_ptr<platform::ResourceStore> content, const std::filesystem::path& dataFolder,
        const std::string& levelId, const std::vector<int>& taps);
};

} // namespace Morvane::Levels
