/*
 * Puts together the services and scenes that a level needs and switches between them. The
 * constructor empties the service container, sets the engine's clock and loads the start-up scene;
 * Start then builds the long-lived services and registers them. OpenLevel passes the level through
 * the cache and changes scenes, and LeaveLevel takes the level's services down and goes to the
 * menu. Start has to come before OpenLevel, which writes to the cache that Start creates.
 * Container and level content are reached through static calls, so two runs alive at once would
 * disturb each other.
 */
#include "support/LevelRun.h"

#include <sstream>

#include "core/Levels/LevelsExtensions.h"
#include "core/Services/ScenesService.h"
#include "gameplay/Background/IBackgroundScrollService.h"
#include "gameplay/Bonuses/IBonusBoxService.h"
#include "gameplay/Bonuses/IBonusService.h"
#include "gameplay/Bonuses/ICoinsPickRadiusAdjustService.h"
#include "gameplay/Bonuses/IPromoCodesCollectService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Levels/ITriggerService.h"
#include "gameplay/Motion/IHorizontalMoveService.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Motion/IPlayerMoveService.h"
#include "gameplay/Pickups/ICoinsCollectService.h"
#include "gameplay/Services/IPauseService.h"
#include "gameplay/Services/IReviveService.h"
#include "platform/SceneObject.h"
#include "progress/IProgressWriteService.h"
#include "screens/Scenes/MainSceneLayout.h"

namespace Morvane::Tests {

using namespace Source::Scripts;
using Infrastructure::Services;

namespace {

// The level scene's keys in the order the scene switcher takes them down.
template <class Visit>
void ForEachLevelService(Visit visit)
{
    // Each type is passed as a template argument, since the container is asked by type and not by
    // name; the string only serves LevelServiceNames. LeaveLevel unregisters in this very order,
    // so moving a line changes the teardown. A service the level scene newly registers needs a
    // line here, or it outlives the level and is missed in the count.
    visit.template operator()<Main::Services::IEndLevelService>("IEndLevelService");
    visit.template operator()<Main::Services::IPlayerMoveService>("IPlayerMoveService");
    visit.template operator()<Progress::IProgressWriteService>("IProgressWriteService");
    visit.template operator()<Main::Services::IBackgroundScrollService>("IBackgroundScrollService");
    visit.template operator()<Main::Bonuses::ICoinsPickRadiusAdjustService>("ICoinsPickRadiusAdjustService");
    visit.template operator()<Main::Services::ICoinsCollectService>("ICoinsCollectService");
    visit.template operator()<Main::Services::ITriggerService>("ITriggerService");
    visit.template operator()<Main::Bonuses::IBonusBoxService>("IBonusBoxService");
    visit.template operator()<Main::Services::IJumpService>("IJumpService");
    visit.template operator()<Main::Services::IHorizontalMoveService>("IHorizontalMoveService");
    visit.template operator()<Main::Services::IPauseService>("IPauseService");
    visit.template operator()<Main::Bonuses::IBonusService>("IBonusService");
    visit.template operator()<Main::Services::IStartLevelService>("IStartLevelService");
    visit.template operator()<Infrastructure::ICoroutineRunner>("ICoroutineRunner");
    visit.template operator()<Main::Bonuses::IPromoCodesCollectService>("IPromoCodesCollectService");
    visit.template operator()<Main::Services::IReviveService>("IReviveService");
}

// Looks at components on the root objects themselves, not on their children, and the first match
// in the scene's order wins. Null when the scene is not loaded or no root has the component.
template <class T>
T* FindInRoots(const platform::Scene* scene)
{
    if (!scene)
        return nullptr;
    for (const auto& root : scene->Roots())
        if (!root->IsDestroyed())
            if (T* found = root->GetComponent<T>())
                return found;
    return nullptr;
}

} // namespace

LevelRun::LevelRun(platform::Engine& engine, std::filesystem::path dataFolder, std::shared_ptr<const platform::IClock> clock)
    : _engine(engine), _dataFolder(std::move(dataFolder)), _clock(std::move(clock))
{
    // The same clock later goes to the health service, so lives and engine agree on the time when
    // a test moves it.
    _engine.SetClock(_clock);
    // Services left by an earlier run would refer to that run's engine, so the container is
    // emptied before anything is registered.
    Services::Container().Clear();
    Main::Levels::LevelsExtensions::UseContent(_engine.SharedResources());
    auto& scenes = _engine.Scenes();
    // The build indices have to be registered before LoadScene can use one.
    scenes.Register(InitScene, "InitScene", [](platform::Scene&) {});
    scenes.Register(MenuScene, "MenuScene", [](platform::Scene&) {});
    scenes.Register(MainScene, "MainScene", [](platform::Scene& scene) { Scenes::LayOutMainScene(scene); });
    scenes.LoadScene(InitScene);
}

LevelRun::~LevelRun()
{
    // The container would otherwise keep services that refer to this run's engine. The engine is
    // held by reference and has to outlive this object.
    Services::Container().Clear();
    Main::Levels::LevelsExtensions::UseContent(nullptr);
}

// The order follows the constructors: assets and cache come before the services that take them,
// such as the promo codes and the factory. The members keep the concrete types, so a test can
// reach what the container offers only through an interface.
void LevelRun::Start(std::shared_ptr<Progress::PlayerProgressData> startProgress)
{
    progress = startProgress ? std::move(startProgress) : Progress::PlayerProgressData::New("player-1", "0000", "Игрок");
    auto& container = Services::Container();
    assets = std::make_shared<Infrastructure::AssetsProviding::AssetsProvider>(_engine.SharedResources());
    container.RegisterSingle<Infrastructure::AssetsProviding::IAssetsProvider>(assets);
    remote = std::make_shared<RecordingRemoteDataProvider>();
    container.RegisterSingle<Remote::IRemoteDataProvider>(remote);
    saveLoad = std::make_shared<Progress::LocalSaveLoadService>(SaveFileName(), _dataFolder);
    container.RegisterSingle<Progress::ISaveLoadService>(saveLoad);
    // What the level's buttons switch scenes with.
    container.RegisterSingle<Source::Scripts::Services::IScenesService>(std::make_shared<Source::Scripts::Services::ScenesService>(_engine));
    input = std::make_shared<Source::Scripts::Services::InputService>(_engine.Input());
    container.RegisterSingle<Source::Scripts::Services::IInputService>(input);
    cache = std::make_shared<Source::Scripts::Services::RuntimeCacheService>(progress, Source::Scripts::Services::GameMode::Default);
    container.RegisterSingle<Source::Scripts::Services::IRuntimeCacheService>(cache);
    balance = std::make_shared<Main::Services::BalanceService>(cache);
    container.RegisterSingle<Main::Services::IBalanceService>(balance);
    health = std::make_shared<Source::Scripts::Services::HealthService>(cache, _clock);
    container.RegisterSingle<Source::Scripts::Services::IHealthService>(health);
    promoCodes = std::make_shared<Main::Bonuses::PromoCodesService>(assets, cache, _engine.Random());
    container.RegisterSingle<Main::Bonuses::IPromoCodesService>(promoCodes);
    factory = std::make_shared<Infrastructure::GameFactory::GameFactory>(assets, cache, _engine);
    container.RegisterSingle<Infrastructure::GameFactory::IGameFactory>(factory);
    music = std::make_shared<Source::Scripts::Services::MusicService>(assets, _engine);
    container.RegisterSingle<Source::Scripts::Services::IMusicService>(music);
    sound = std::make_shared<Source::Scripts::Services::SoundService>(assets, _engine);
    container.RegisterSingle<Source::Scripts::Services::ISoundService>(sound);
    // The sound switch below gets the preferences by reference, without a share in them. This
    // member keeps them alive, and as it is declared before `soundSwitch` it is destroyed after
    // it.
    preferences = std::make_shared<platform::Preferences>(_dataFolder / "preferences.json");
    soundSwitch = std::make_shared<Source::Scripts::Services::SoundSwitchService>(_engine, *preferences);
    container.RegisterSingle<Source::Scripts::Services::ISoundSwitchService>(soundSwitch);
}

std::shared_ptr<Source::Scripts::Services::MainSceneData> LevelRun::HandOver(const std::string& levelId)
{
    auto level = Main::Levels::LevelsExtensions::GetLeveById(levelId);
    // A level that belongs to a stage is handed over together with that stage; one without gets
    // plain data with nothing but the level set.
    if (const auto stage = Main::Levels::LevelsExtensions::GetStageByLevelId(levelId))
        return Source::Scripts::Services::MainSceneData::ForLevel(std::move(level), *stage);
    auto data = std::make_shared<Source::Scripts::Services::MainSceneData>();
    data->LevelData = std::move(level);
    return data;
}

void LevelRun::OpenLevel(std::shared_ptr<Source::Scripts::Services::MainSceneData> data)
{
    // Read before the load is requested, so it names the scene being left: 0 on the first call
    // after construction, when the start-up scene is active. A negative index means there is
    // nothing to unload.
    const int leaving = _engine.Scenes().ActiveSceneBuildIndex();
    // The pictures are asked for while `data` is still set, because the next statement moves it
    // away. Assigning the new hold replaces the one of the level before, and null data leaves an
    // empty hold.
    _levelPictures = data ? _engine.Resources().HoldPictures(data->Pictures()) : platform::PictureHold();
    // The layout function receives only the scene, so the level's data has to be in the cache
    // before the load starts.
    cache->SetMainSceneData(std::move(data));
    static_cast<void>(_engine.Scenes().LoadSceneAsync(MainScene));
    if (leaving >= 0)
        static_cast<void>(_engine.Scenes().UnloadSceneAsync(leaving));
}

void LevelRun::LeaveLevel()
{
    // The services go before the unload is requested, while the scene's objects they work with
    // still exist. What Start registered stays, so another OpenLevel can follow without a new
    // Start. The picture hold stays too, until the next OpenLevel or the end of this object.
    ForEachLevelService([]<class T>(const char*) { Services::Container().Unregister<T>(); });
    static_cast<void>(_engine.Scenes().LoadSceneAsync(MenuScene));
    static_cast<void>(_engine.Scenes().UnloadSceneAsync(MainScene));
}

// Null until the level scene is loaded, so a test has to run a frame after OpenLevel before it
// asks for this, the map or the player.
Infrastructure::MainSceneBootStrap* LevelRun::Boot() const { return FindInRoots<Infrastructure::MainSceneBootStrap>(LevelScene()); }

Main::Levels::LevelMap* LevelRun::Map() const { return FindInRoots<Main::Levels::LevelMap>(LevelScene()); }

Main::Player::Player* LevelRun::Player() const { return FindInRoots<Main::Player::Player>(LevelScene()); }

platform::SceneObject* LevelRun::Find(const std::string& path) const
{
    const platform::Scene* scene = LevelScene();
    if (!scene)
        return nullptr;
    std::istringstream names(path);
    std::string name;
    // For "LevelScreens/Hud/Title" the first name picks the root and the loop goes down through
    // "Hud" to "Title". A name that is not found ends the walk with null.
    std::getline(names, name, '/');
    platform::SceneObject* object = scene->FindRoot(name);
    while (object && std::getline(names, name, '/'))
        object = object->FindChild(name);
    return object;
}

std::vector<std::string> LevelRun::LevelServiceNames()
{
    std::vector<std::string> names;
    ForEachLevelService([&]<class T>(const char* name) { names.emplace_back(name); });
    return names;
}

int LevelRun::LevelServicesRegistered()
{
    int registered = 0;
    // Goes through the same 16 types that LeaveLevel unregisters, so the count is 0 right after
    // it.
    ForEachLevelService([&]<class T>(const char*) { registered += Services::Container().IsRegistered<T>() ? 1 : 0; });
    return registered;
}

} // namespace Morvane::Tests
