/*
 * Carries a scene switch from request to unload. LoadSceneAsync turns away a request while
 * _isLoading is set; otherwise it shows the loading screen, unregisters the scene-bound services
 * and starts LoadScene on the caller's runner. That routine gathers the next scene's pictures,
 * loads the scene with activation held back, waits for both and for the minimum time, then
 * activates it and unloads the old scene. The picture hold ends up in _scenePictures, where it
 * stays until the next switch.
 */
#include "core/Services/ScenesService.h"

#include <utility>

#include "core/Levels/LevelsExtensions.h"
#include "core/Services.h"
#include "core/Services/IRuntimeCacheService.h"
#include "core/Services/MainSceneData.h"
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
#include "progress/IProgressWriteService.h"
#include "remote/Services/IStageRewardService.h"
#include "screens/Menu/ILevelLoadService.h"

namespace Source::Scripts::Services {
namespace {

// Clears the in-progress mark if the switch routine is stopped before it gets to: a runner
// destroyed in the middle of a switch must not leave every later request ignored.
class LoadingMark {
public:
    // Keeps a pointer to the caller's flag, so the flag must outlive the mark; in LoadScene the
    // self parameter sees to that.
    explicit LoadingMark(bool& mark) : _mark(&mark) { *_mark = true; }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;
    ~LoadingMark() { Clear(); }
    // The first call lowers the flag and drops the pointer, so the destructor's call then does
    // nothing. Otherwise the end of an old routine could lower the flag of a newer switch begun
    // during the unload.
    void Clear()
    {
        if (_mark)
            *std::exchange(_mark, nullptr) = false;
    }

private:
    bool* _mark;
};

} // namespace

void ScenesService::LoadSceneAsync(SceneNames sceneName, Infrastructure::ICoroutineRunner& coroutineRunner,
    platform::Handle<platform::SceneObject> loadingScreen)
{
    if (_isLoading)
        return;
    if (platform::SceneObject* screen = loadingScreen.Get())
        screen->SetActive(true);
    // The container's reference to ICoroutineRunner goes here too, so something else must keep the
    // runner alive for the next line.
    CleanServices();
    coroutineRunner.StartCoroutine(LoadScene(shared_from_this(), sceneName));
}

void ScenesService::CleanServices()
{
    auto& services = Infrastructure::Services::Container();
    services.Unregister<Remote::Services::IStageRewardService>();
    services.Unregister<Menu::ILevelLoadService>();
    // Disposed while the progress writer and the gameplay services below are still registered.
    // Moving it down would make any lookup of them during its disposal throw, since Single does
    // not tolerate an absent key.
    services.Unregister<Main::Services::IEndLevelService>();
    services.Unregister<Main::Services::IPlayerMoveService>();
    services.Unregister<Progress::IProgressWriteService>();
    services.Unregister<Main::Services::IBackgroundScrollService>();
    services.Unregister<Main::Bonuses::ICoinsPickRadiusAdjustService>();
    services.Unregister<Main::Services::ICoinsCollectService>();
    services.Unregister<Main::Services::ITriggerService>();
    services.Unregister<Main::Bonuses::IBonusBoxService>();
    services.Unregister<Main::Services::IJumpService>();
    services.Unregister<Main::Services::IHorizontalMoveService>();
    services.Unregister<Main::Services::IPauseService>();
    services.Unregister<Main::Bonuses::IBonusService>();
    services.Unregister<Main::Services::IStartLevelService>();
    services.Unregister<Infrastructure::ICoroutineRunner>();
    services.Unregister<Main::Bonuses::IPromoCodesCollectService>();
    services.Unregister<Main::Services::IReviveService>();
}

std::vector<std::shared_ptr<platform::Sprite>> ScenesService::PicturesOf(SceneNames sceneName) const
{
    using Main::Levels::LevelsExtensions;
    auto& services = Infrastructure::Services::Container();
    // Asked first because Single throws for an absent key; without a cache the code below falls
    // back to an empty list or the first stage.
    const auto cache = services.IsRegistered<IRuntimeCacheService>() ? services.Single<IRuntimeCacheService>() : nullptr;
    if (sceneName == SceneNames::MainScene) {
        const auto data = cache ? cache->MainSceneData() : nullptr;
        return data ? data->Pictures() : std::vector<std::shared_ptr<platform::Sprite>>{};
    }
    if (sceneName != SceneNames::MenuScene || !LevelsExtensions::HasContent())
        return {};
    std::vector<std::shared_ptr<platform::Sprite>> pictures;
    const auto first = LevelsExtensions::GetFirstStage();
    if (first)
        pictures.push_back(first->StartBackgroundSprite);
    // With the third stage current, the list is the first stage's StartBackgroundSprite and the
    // third's LevelsBackground. If no current stage is found, both come from the first stage.
    auto stage = cache ? LevelsExtensions::GetStageById(cache->CurrentStageId()) : nullptr;
    if (!stage)
        stage = first;
    if (stage)
        pictures.push_back(stage->LevelsBackground);
    return pictures;
}

void ScenesService::PreloadPicturesOf(SceneNames sceneName) const
{
    platform::ResourceStore& store = _engine.Resources();
    store.PreloadSprites("Sprites/Interface");
    if (sceneName == SceneNames::MenuScene)
        store.PreloadSprite("Sprites/Backgrounds/menu");
    if (sceneName == SceneNames::MainScene)
        for (const char* folder : {"Sprites/Level", "Sprites/Player", "Sprites/Effects"})
            store.PreloadSprites(folder);
}

platform::Routine ScenesService::LoadScene(std::shared_ptr<ScenesService> self, SceneNames sceneName)
{
    platform::Engine& engine = self->_engine;
    LoadingMark loading(self->_isLoading);
    const double startTime = engine.Time().Time();
    // Read before the load starts, because the new scene may be the active one by the time the old
    // one is unloaded.
    const int oldScene = engine.Scenes().ActiveSceneBuildIndex();

    // The loading screen hides the scene left from now on.
    self->_scenePictures = {};
    const platform::PictureHold pictures = engine.Resources().HoldPictures(self->PicturesOf(sceneName));
    self->PreloadPicturesOf(sceneName);
    const std::shared_ptr<platform::SceneOperation> load = engine.Scenes().LoadSceneAsync(static_cast<int>(sceneName));
    // Set before the first wait, or the scene could appear as soon as it is loaded. Progress then
    // stops at 0.9, which is why the loop compares with HeldBackProgress instead of waiting for
    // IsDone.
    load->SetAllowSceneActivation(false);
    while (load->Progress() < HeldBackProgress || !pictures.IsReady())
        co_await platform::NextFrame();
    // Moved from the routine's local to the service, because the routine ends with the old scene
    // while the new one still needs its pictures.
    self->_scenePictures = pictures;

    // Counts the loading time towards the minimum: a load of 0.4 s waits 1.1 s more, one of 2 s
    // does not wait.
    const double elapsed = engine.Time().Time() - startTime;
    if (elapsed < MinimumLoadingSeconds)
        co_await platform::WaitForSeconds(MinimumLoadingSeconds - elapsed);

    load->SetAllowSceneActivation(true);
    const auto activated = [load] { return load->IsDone(); };
    co_await platform::WaitUntil(activated);
    co_await platform::EndOfFrame();

    // Lowered before the unload so that the new scene can already request a switch of its own.
    loading.Clear();
    // The routine belongs to an object of the old scene, so it ends with this unload.
    const std::shared_ptr<platform::SceneOperation> unload = engine.Scenes().UnloadSceneAsync(oldScene);
    const auto unloaded = [unload] { return unload->IsDone(); };
    co_await platform::WaitUntil(unloaded);
}

} // namespace Source::Scripts::Services
