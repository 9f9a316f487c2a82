#pragma once

#include <memory>

#include "core/Services/IScenesService.h"
#include "platform/Engine.h"
#include "platform/PictureHold.h"
#include "platform/Routine.h"

namespace Source::Scripts::Services {

// The scene switcher: drops the scene-bound services, loads the new scene next to the old one
// with its activation held back, shows it no sooner than 1.5 s of game time after the request,
// and unloads the old scene last. Make it with std::make_shared: a switch holds it to its end.
// It keeps the big pictures of the scene shown (its backdrops): those of the next scene are
// decoded off the main thread behind the loading screen, which hides the scene left, whose
// pictures go as the switch starts.
class ScenesService final : public IScenesService, public std::enable_shared_from_this<ScenesService> {
public:
    // The shortest switch, in seconds of game time, so the loading screen never just flickers.
    static constexpr double MinimumLoadingSeconds = 1.5;
    // Where a load whose activation is held back stops.
    static constexpr float HeldBackProgress = 0.9f;

    explicit ScenesService(platform::Engine& engine) : _engine(engine) {}

    void LoadSceneAsync(SceneNames sceneName, Infrastructure::ICoroutineRunner& coroutineRunner,
        platform::Handle<platform::SceneObject> loadingScreen) override;

    // From the start of a switch until the old scene starts to unload.
    bool IsLoading() const { return _isLoading; }

    // Unregisters the services of the menu and of a level (skipping those not registered),
    // which disposes the end-of-level service: a level that runs ends as a loss and saves.
    static void CleanServices();

    // The big pictures the scene shows (on-demand sprites): the level's stage backdrops, or the
    // menu's backdrop and the level list's of the stage played last.
    std::vector<std::shared_ptr<platform::Sprite>> PicturesOf(SceneNames sceneName) const;
    // Starts decoding the small pictures the scene builds itself from, behind the loading screen
    // (ResourceStore::PreloadSprites), so that the frame that builds it decodes none.
    void PreloadPicturesOf(SceneNames sceneName) const;

private:
    static platform::Routine LoadScene(std::shared_ptr<ScenesService> self, SceneNames sceneName);

    platform::Engine& _engine;
    bool _isLoading = false;
    platform::PictureHold _scenePictures;
};

} // namespace Source::Scripts::Services
