/*
 * Ties the game to an engine. The constructor prepares settings, sound and content, then registers
 * the scenes; Start loads the first of them, and the destructor undoes the process-wide state,
 * which is the service container and the stage list's content.
 */
#include "core/Game.h"

#include <memory>

#include "core/Levels/LevelsExtensions.h"
#include "core/Services.h"
#include "core/Services/SceneNames.h"
#include "core/Services/ScenesService.h"
#include "core/Services/SoundSwitchService.h"
#include "progress/ISaveLoadService.h"
#include "screens/Scenes/InitSceneLayout.h"
#include "screens/Scenes/MainSceneLayout.h"
#include "screens/Scenes/MenuSceneLayout.h"

namespace Source::Scripts::Infrastructure {

using Scripts::Services::SceneNames;

Game::Game(platform::Engine& engine, GameStartSettings settings) : _engine(engine), _settings(std::move(settings))
{
    // Must come before the scenes are registered: the start-up scene's callback copies the
    // settings as they are then, and GameBootstrap throws without a preferences store.
    if (!_settings.Preferences)
        _settings.Preferences = std::make_shared<platform::Preferences>(_engine.System().PersistentDataPath() / PreferencesFileName);
    // Before anything plays: a player who switched the sound off hears nothing of this start.
    Scripts::Services::SoundSwitchService::ApplySaved(_engine, *_settings.Preferences);
    Main::Levels::LevelsExtensions::UseContent(_engine.SharedResources());

    auto& scenes = _engine.Scenes();
    // The copy still shares the FatalError text with this object, which is how a failure found at
    // start-up reaches FatalError().
    scenes.Register(static_cast<int>(SceneNames::InitScene), "InitScene",
        [settings = _settings](platform::Scene& scene) { Scenes::LayOutInitScene(scene, settings); });
    scenes.Register(static_cast<int>(SceneNames::MenuScene), "MenuScene", [](platform::Scene& scene) { Scenes::LayOutMenuScene(scene); });
    scenes.Register(static_cast<int>(SceneNames::MainScene), "MainScene", [development = _settings.DevelopmentRun](platform::Scene& scene) {
        Scenes::LayOutMainScene(scene, development);
    });
}

Game::~Game()
{
    Services::Container().Clear();
    // The stage list is static and would otherwise keep the store and its loaded stages alive
    // after the game.
    Main::Levels::LevelsExtensions::UseContent(nullptr);
}

void Game::Start() { _engine.Scenes().LoadScene(static_cast<int>(SceneNames::InitScene)); }

void Game::Leave() { Scripts::Services::ScenesService::CleanServices(); }

bool Game::IsSaving() const
{
    // Before the start-up has registered the save service, and after the container is cleared, the
    // answer is false.
    const auto& services = Services::Container();
    return services.IsRegistered<Progress::ISaveLoadService>() && services.Single<Progress::ISaveLoadService>()->IsSaving();
}

} // namespace Source::Scripts::Infrastructure
