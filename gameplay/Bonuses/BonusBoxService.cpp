/*
 * Turns a trigger contact into a one-time payment. The constructor subscribes OnContact, which
 * looks for a box component on the touched object, checks its id with IsListed, pays, stores the
 * list that WithId extends and plays the sound. The service keeps no record of its own: the cached
 * id lists decide what has been paid.
 */
#include "gameplay/Bonuses/BonusBoxService.h"

#include <algorithm>

#include "gameplay/Bonuses/CoinsBox.h"
#include "gameplay/Bonuses/LivesBox.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Bonuses {
namespace {

// A null array lists nothing, so the first box still pays.
bool IsListed(const SharedArray<std::string>& ids, const std::string& id) { return ids && std::ranges::find(*ids, id) != ids->end(); }

// A new array: the old one may be held by others.
SharedArray<std::string> WithId(const SharedArray<std::string>& ids, const std::string& id)
{
    // With two ids held and a third added, holders of the old array still see two.
    auto extended = ids ? MakeArray(*ids) : MakeArray<std::string>();
    extended->push_back(id);
    return extended;
}

} // namespace

BonusBoxService::BonusBoxService(Parameters parameters) : _parameters(std::move(parameters))
{
    _triggerEntered = _parameters.TriggerService->TriggerEntered().Subscribe([this](platform::Collider2D& other) { OnContact(other); });
}

void BonusBoxService::OnContact(platform::Collider2D& other)
{
    auto& cache = *_parameters.RuntimeCacheService;
    // Lives are looked for first, so an object carrying both components pays only its lives.
    if (const LivesBox* livesBox = other.Owner().GetComponent<LivesBox>()) {
        if (IsListed(cache.CollectedLivesBoxesIds(), livesBox->Id))
            return;
        _parameters.HealthService->Add(livesBox->LivesAmount);
        cache.SetCollectedLivesBoxesIds(WithId(cache.CollectedLivesBoxesIds(), livesBox->Id));
        _parameters.SoundService->PlaySound(Configs::SoundType::AttemptBoxPickUp, false);
    } else if (const CoinsBox* coinsBox = other.Owner().GetComponent<CoinsBox>()) {
        if (IsListed(cache.CollectedCoinsBoxesIds(), coinsBox->Id))
            return;
        _parameters.BalanceService->Add(coinsBox->CoinsAmount);
        cache.SetCollectedCoinsBoxesIds(WithId(cache.CollectedCoinsBoxesIds(), coinsBox->Id));
        _parameters.SoundService->PlaySound(Configs::SoundType::CoinsBoxPickUp, false);
    }
}

} // namespace Source::Scripts::Main::Bonuses
