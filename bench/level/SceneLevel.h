#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level/RunTally.h"
#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Button.h"
#include "support/LevelRun.h"
#include "support/TempFolder.h"

namespace Morvane::Bench {

// A content level in the level scene exactly as the game assembles it: the game's own layout
// and boot object (every level service, the sprites and their animation, the HUD, the scrolling
// backdrop with its pictures decoded, the coins), the sound on the headless card, real Box2D,
// headless. Built as a scene switch builds it, next to the start-up scene. It is played as a
// player wins it: with the taps the level check finds, so that the frames timed are a run's.
class SceneLevel {
public:
    // The taps that win the level, in the run's own frames (those the character moves in; the
    // first tap, which starts the run, comes before them), as the level check finds them.
    static std::vector<int> WinningTaps(const std::string& levelId);

    SceneLevel(const std::string& levelId, std::vector<int> taps);
    ~SceneLevel();
    SceneLevel(const SceneLevel&) = delete;
    SceneLevel& operator=(const SceneLevel&) = delete;

    // Before each timed frame: the tap that starts the run, then the winning taps as they fall
    // due; a promo code's popup, which stops the run, is closed as it opens.
    void TapWhenDue(int frame);
    // The game's frame alone: what the frame before did to the run is counted in TapWhenDue.
    void Frame() { _engine.Frame(1.0 / 60.0); }

    // The character body's velocity as the next physics step will take it.
    platform::Vector2 CharacterVelocity() const;
    platform::Vector2 CharacterPosition() const;
    const RunTally& Tally() const { return *_tally; }

private:
    // The tally starts once the scene is built.
    bool RunEnded() const { return _tally && _tally->Ended(); }
    // Counts the frame just played as the run's own when the character moved in it.
    void CountOwnFrame();

    Tests::TempFolder _data;
    platform::Engine _engine;
    platform::headless::HeadlessBackend _backend{_engine};
    std::unique_ptr<Tests::LevelRun> _run;
    std::vector<int> _taps;
    std::size_t _nextTap = 0;
    int _ownFrames = 0;
    platform::Handle<platform::SceneObject> _character; // found once the scene is built
    float _characterX = 0; // where the character stood before the frame just played
    platform::SceneObject* _popup = nullptr;
    platform::Button* _closePopup = nullptr;
    std::unique_ptr<RunTally> _tally;
};

} // namespace Morvane::Bench
