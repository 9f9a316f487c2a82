/*
 * Builds the character and the level maps from templates in the asset store. For a level it first
 * puts the level, its stage and the boxes already collected there into the runtime cache, then
 * instantiates the map, dresses its ground for the stage and hides those boxes. Where something
 * needed is missing it throws, so a caller that gets a reference back has a usable object.
 */
#include "gameplay/GameFactory/GameFactory.h"

#include <algorithm>

#include "core/Levels/LevelsExtensions.h"
#include "gameplay/GameFactory/LevelMapError.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "gameplay/Levels/LevelMapTemplate.h"
#include "gameplay/Player/Player.h"
#include "gameplay/Player/PlayerTemplate.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Infrastructure::GameFactory {
namespace {

// Works for any box type with an Id. A null list hides nothing, boxes that no longer exist are
// passed over, and a box not listed keeps the state its template gave it.
template <class Box>
void HideListed(const std::vector<platform::Handle<Box>>& boxes, const SharedArray<std::string>& ids)
{
    if (!ids)
        return;
    for (const auto& handle : boxes)
        if (Box* box = handle.Get(); box && std::ranges::find(*ids, box->Id) != ids->end())
            box->Owner().SetActive(false);
}

} // namespace

GameFactory::GameFactory(std::shared_ptr<AssetsProviding::IAssetsProvider> assetsProvider,
    std::shared_ptr<Scripts::Services::IRuntimeCacheService> runtimeCacheService, platform::Engine& engine)
    : _assetsProvider(std::move(assetsProvider)), _runtimeCacheService(std::move(runtimeCacheService)), _engine(engine)
{
    // A template already in the store wins; the one made in code is added only when there is none,
    // so CreatePlayer has something to load.
    if (!_assetsProvider->LoadTemplate<Main::Player::Player>())
        _assetsProvider->Store().AddTemplate(_assetsProvider->PathOf(Main::Player::Player::ContentTypeName), Main::Player::PlayerTemplate::Make());
}

Main::Player::Player& GameFactory::CreatePlayer()
{
    const platform::Template* recipe = _assetsProvider->LoadTemplate<Main::Player::Player>();
    if (!recipe)
        throw std::logic_error("The character's template is missing from the store");
    platform::SceneObject& object = _engine.Instantiate(*recipe);
    auto* player = object.GetComponent<Main::Player::Player>();
    if (!player)
        throw std::logic_error("The character's template builds no Player");
    return *player;
}

Main::Levels::LevelMap& GameFactory::CreateLevel(const std::shared_ptr<Configs::LevelData>& levelData)
{
    const OptionalString& levelId = levelData->Id;
    const auto stage = Main::Levels::LevelsExtensions::GetStageByLevelId(levelId);
    if (!stage)
        throw LevelMapError("The level '" + levelId.value_or("") + "' belongs to no stage and cannot be built");

    auto& cache = *_runtimeCacheService;
    cache.SetCurrentLevelId(levelId);
    cache.SetCurrentStageId(stage->Id);
    const auto progress = cache.PlayerProgress()->GetLevelProgressById(levelId.value_or(""));
    // Written even when the level has no progress: the null replaces the list left by the level
    // built before, whose ids would otherwise still be in the cache.
    cache.SetCollectedLivesBoxesIds(progress ? progress->CollectedLivesBoxesIds : nullptr);
    cache.SetCollectedCoinsBoxesIds(progress ? progress->CollectedCoinsBoxesIds : nullptr);

    // A map is read from its file the first time the level is built.
    const platform::Template* recipe = levelData->FindMap(_assetsProvider->Store());
    if (!recipe) {
        std::string reason;
        if (!Main::Levels::LevelMapLoader::Load(_assetsProvider->Store(), levelData->Map, &reason))
            throw LevelMapError("The level '" + levelId.value_or("") + "' cannot be built: " + reason);
        // Loading puts the template into the store, so it is looked up again there. Later builds
        // find it at the first lookup and skip the file.
        recipe = levelData->FindMap(_assetsProvider->Store());
    }
    platform::SceneObject& root = _engine.Instantiate(*recipe);
    auto* map = root.GetComponent<Main::Levels::LevelMap>();
    if (!map)
        throw LevelMapError("The map of the level '" + levelId.value_or("") + "' builds no LevelMap");

    Main::Levels::LevelMapTemplate::DressGround(root, stage->GroundSprites);
    // Reads back the lists stored above, so the boxes hidden are the ones the cache reports as
    // collected.
    HideListed(map->LivesBoxes(), cache.CollectedLivesBoxesIds());
    HideListed(map->CoinsBoxes(), cache.CollectedCoinsBoxesIds());
    return *map;
}

} // namespace Source::Scripts::Infrastructure::GameFactory
