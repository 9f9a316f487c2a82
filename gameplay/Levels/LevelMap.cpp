/*
 * Turns the raw pointers of a freshly built level into handles, and answers later questions
 * through them, so an object destroyed in the meantime is noticed instead of dereferenced.
 */
#include "gameplay/Levels/LevelMap.h"

#include "gameplay/Other/HandleOf.h"

namespace Source::Scripts::Main::Levels {
namespace {

// One handle per component, in the same order.
template <class T>
std::vector<platform::Handle<T>> HandlesOf(const std::vector<T*>& components)
{
    std::vector<platform::Handle<T>> handles;
    handles.reserve(components.size());
    for (T* component : components)
        handles.push_back(Other::HandleOf(component));
    return handles;
}

} // namespace

LevelMap::LevelMap(const Parts& parts)
    : _playerSpawnPoint(parts.PlayerSpawnPoint ? parts.PlayerSpawnPoint->GetHandle() : platform::Handle<platform::SceneObject>())
    , _endLevelTrigger(Other::HandleOf(parts.EndLevelTrigger))
    , _promoCodeBox(Other::HandleOf(parts.PromoCodeBox))
    , _coins(HandlesOf(parts.Coins))
    , _livesBoxes(HandlesOf(parts.LivesBoxes))
    , _coinsBoxes(HandlesOf(parts.CoinsBoxes))
    , _magnetBonuses(HandlesOf(parts.MagnetBonuses))
    , _doubleJumpBonuses(HandlesOf(parts.DoubleJumpBonuses))
{
}

// With the spawn point at x = -4 and the end trigger at x = 96 the length is 100. A finish to the
// left of the start gives a negative length.
float LevelMap::LevelLength() const
{
    const platform::SceneObject* spawnPoint = PlayerSpawnPoint();
    const Services::EndLevelTrigger* endTrigger = EndLevelTrigger();
    if (!spawnPoint || !endTrigger)
        return 0;
    return endTrigger->Owner().Position().x - spawnPoint->Position().x;
}

// Covers the magnet and double jump bonuses only; coins and boxes stay as the player left them.
// Destroyed bonuses are skipped.
void LevelMap::ResetBonuses()
{
    for (const auto& bonus : _magnetBonuses)
        if (auto* view = bonus.Get())
            view->Owner().SetActive(true);
    for (const auto& bonus : _doubleJumpBonuses)
        if (auto* view = bonus.Get())
            view->Owner().SetActive(true);
}

} // namespace Source::Scripts::Main::Levels
