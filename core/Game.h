#pragma once

#include "core/GameStartSettings.h"
#include "platform/Engine.h"

namespace Source::Scripts::Infrastructure {

// The game as a host runs it: its three scenes registered by build index (start-up, menu,
// level), the content catalogue taken from the engine's store, and the start-up scene loaded.
// At the end of the run the host leaves the scene as a player leaving it would, and lets a save
// that runs finish before the engine goes.
class Game {
public:
    static constexpr const char* PreferencesFileName = "preferences.json";

    // Without preferences in the settings, the device's store is the file of that name in the
    // engine's data folder. The engine must outlive the game.
    explicit Game(platform::Engine& engine, GameStartSettings settings = {});
    // Empties the service container: nothing of the run outlives the game.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Loads the start-up scene, which starts the game before its first frame.
    void Start();
    // Drops the scene's services: a level that runs ends as a loss and its progress is saved.
    void Leave();
    // Whether a progress save is still on its way (frames must run for it to finish).
    bool IsSaving() const;

    const GameStartSettings& Settings() const { return _settings; }
    // Why the game could not run (empty when it could): the host ends with a failure then.
    std::string FatalError() const { return _settings.FatalError ? *_settings.FatalError : std::string(); }

private:
    platform::Engine& _engine;
    GameStartSettings _settings;
};

} // namespace Source::Scripts::Infrastructure
