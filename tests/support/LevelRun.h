#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AssetsProviding/AssetsProvider.h"
#include "core/Services.h"
#include "core/Services/RuntimeCacheService.h"
#include "core/Services/SoundSwitchService.h"
#include "gameplay/Bonuses/PromoCodesService.h"
#include "gameplay/GameFactory/GameFactory.h"
#include "gameplay/Infrastructure/MainSceneBootStrap.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Player/Player.h"
#include "gameplay/Services/BalanceService.h"
#include "gameplay/Services/HealthService.h"
#include "gameplay/Services/InputService.h"
#include "gameplay/Services/MusicService.h"
#include "gameplay/Services/SoundService.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "progress/LocalSaveLoadService.h"
#include "support/RecordingRemoteDataProvider.h"

namespace Morvane::Tests {

// A run of the game around the level scene, as start-up leaves it: the long-lived services
// registered on the engine's content and clock, a save file in a folder of the test's, a back
// end that records what it is told, and the three scenes by build index (start-up and menu
// empty, the level laid out by the game's own layout). The start-up scene is loaded, so the
// level scene loads next to it as a scene switch would load it.
class LevelRun {
public:
    static constexpr int InitScene = 0;
    static constexpr int MenuScene = 1;
    static constexpr int MainScene = 2;

    // The clock becomes the engine's wall clock, and the lives count on it.
    LevelRun(platform::Engine& engine, std::filesystem::path dataFolder, std::shared_ptr<const platform::IClock> clock);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // Registers what start-up registers, with this progress (a first start's when none).
    void Start(std::shared_ptr<Source::Scripts::Progress::PlayerProgressData> progress = nullptr);

    // What the menu hands the level scene for a content level.
    static std::shared_ptr<Source::Scripts::Services::MainSceneData> HandOver(const std::string& levelId);
    // Hands the level over and starts loading the level scene; the next frame builds it. The
    // scene it leaves is unloaded the frame after.
    void OpenLevel(std::shared_ptr<Source::Scripts::Services::MainSceneData> data);
    // What a scene switch does on leaving the level: the level's services taken down in the
    // switcher's order (the end of a running level is a loss, and saved), then the menu loaded
    // and the level unloaded over the next frames.
    void LeaveLevel();

    platform::Scene* LevelScene() const { return _engine.Scenes().LoadedScene(MainScene); }
    Source::Scripts::Infrastructure::MainSceneBootStrap* Boot() const;
    Source::Scripts::Main::Levels::LevelMap* Map() const;
    Source::Scripts::Main::Player::Player* Player() const;
    // An object of the level scene by its path of names from a root ("LevelScreens/Hud/Title").
    platform::SceneObject* Find(const std::string& path) const;
    template <class T>
    T* Find(const std::string& path) const
    {
        platform::SceneObject* object = Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // The types the level scene registers, as the scene switcher takes them down.
    static std::vector<std::string> LevelServiceNames();
    // How many of them are registered now.
    static int LevelServicesRegistered();

    platform::Engine& Engine() const { return _engine; }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    static std::string SaveFileName() { return "PlayerData-player-1"; }

    std::shared_ptr<Source::Scripts::Progress::PlayerProgressData> progress;
    std::shared_ptr<Source::Scripts::Infrastructure::AssetsProviding::AssetsProvider> assets;
    std::shared_ptr<RecordingRemoteDataProvider> remote;
    std::shared_ptr<Source::Scripts::Progress::LocalSaveLoadService> saveLoad;
    std::shared_ptr<Source::Scripts::Services::InputService> input;
    std::shared_ptr<Source::Scripts::Services::RuntimeCacheService> cache;
    std::shared_ptr<Source::Scripts::Main::Services::BalanceService> balance;
    std::shared_ptr<Source::Scripts::Services::HealthService> health;
    std::shared_ptr<Source::Scripts::Main::Bonuses::PromoCodesService> promoCodes;
    std::shared_ptr<Source::Scripts::Infrastructure::GameFactory::GameFactory> factory;
    std::shared_ptr<Source::Scripts::Services::MusicService> music;
    std::shared_ptr<Source::Scripts::Services::SoundService> sound;
    // The device's preferences, in the data folder.
    std::shared_ptr<platform::Preferences> preferences;
    std::shared_ptr<Source::Scripts::Services::SoundSwitchService> soundSwitch;

private:
    platform::Engine& _engine;
    platform::PictureHold _levelPictures;
    std::filesystem::path _dataFolder;
    std::shared_ptr<const platform::IClock> _clock;
};

} // namespace Morvane::Tests
