#include "gameplay/Bonuses/PromoCodesCollectService.h"

#include <algorithm>
#include <stdexcept>

#include "core/Configs/SoundType.h"
#include "gameplay/Bonuses/PromoCodeBox.h"
#include "platform/SceneObject.h"
#include "screens/Popups/PromoCodeInfoPopup.h"

namespace Source::Scripts::Main::Bonuses {

PromoCodesCollectService::PromoCodesCollectService(Parameters parameters) : _parameters(std::move(parameters))
{
    if (!_parameters.TriggerService || !_parameters.RuntimeCacheService || !_parameters.PauseService || !_parameters.CoroutineRunner
        || !_parameters.SoundService || !_parameters.RemoteDataProvider)
        throw std::invalid_argument("The promo code collection needs every one of its services");
    _triggerEntered = _parameters.TriggerService->TriggerEntered().Subscribe([this](platform::Collider2D& other) { OnContact(other); });
}

void PromoCodesCollectService::OnContact(platform::Collider2D& other)
{
    const PromoCodeBox* box = other.Owner().GetComponent<PromoCodeBox>();
    // A box holds a code only in the level chosen for it, and only such a box is shown.
    if (!box || !box->PromoCode)
        return;
    const std::shared_ptr<Menu::Data::PromoCodeData> code = box->PromoCode;
    const auto& progress = _parameters.RuntimeCacheService->PlayerProgress();
    const auto& held = progress->CollectedPromoCodes;
    // The same box touched again before it is gone: the code is collected once.
    if (held && std::ranges::any_of(*held, [&](const auto& collected) { return collected && collected->Id == code->Id; }))
        return;
    // A new array, since others may hold the record's current one.
    auto codes = held ? MakeArray(*held) : MakeArray<std::shared_ptr<Menu::Data::PromoCodeData>>();
    codes->push_back(code);
    progress->WithCollectedPromoCodes(std::move(codes));
    // The code stays collected here whatever the back end answers.
    static_cast<void>(_parameters.RemoteDataProvider->TryUpdateCollectPromoCode(_parameters.RuntimeCacheService->CurrentStageId().value_or("")));
    _parameters.CoroutineRunner->StartCoroutine(ShowPopup(weak_from_this(), code, PopupDelaySeconds));
}

// Runs on the level scene's runner and ends with the scene.
platform::Routine PromoCodesCollectService::ShowPopup(std::weak_ptr<PromoCodesCollectService> self, std::shared_ptr<Menu::Data::PromoCodeData> code, double delay)
{
    if (const auto service = self.lock()) {
        service->_parameters.SoundService->PlaySound(Configs::SoundType::PromoCodeBoxPickUp, false);
        service->_parameters.PauseService->Pause();
    } else {
        co_return;
    }
    co_await platform::WaitForSeconds(delay);
    const auto service = self.lock();
    if (!service)
        co_return;
    Popups::MainScenePopupsHub* hub = service->_parameters.MainScenePopupsHub.Get();
    if (!hub)
        co_return;
    hub->Show(Popups::ParametrizedPopupType::PromoCodeInfo, code);
    service->_popupClosed = hub->PopupClosed().Subscribe([self](Popups::IPopup& popup) {
        if (const auto waiting = self.lock())
            waiting->OnPopupClosed(popup);
    });
}

void PromoCodesCollectService::OnPopupClosed(Popups::IPopup& popup)
{
    _popupClosed.Reset();
    if (dynamic_cast<Popups::PromoCodeInfoPopup*>(&popup))
        _parameters.PauseService->Resume();
}

} // namespace Source::Scripts::Main::Bonuses
