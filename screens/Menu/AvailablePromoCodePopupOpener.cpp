/*
 * Turns the promo code service's answer for a stage into an icon, a count text and a flag, and
 * that flag decides whether a press shows the popup. The flag starts false, so UpdateWithStage has
 * to run before a press can show anything. The pointer subscriptions last from activation to
 * deactivation.
 */
#include "screens/Menu/AvailablePromoCodePopupOpener.h"

#include "core/Services.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

AvailablePromoCodePopupOpener::AvailablePromoCodePopupOpener(const Parts& parts)
    : _menuScenePopupsHub(Panels::Reference(parts.MenuScenePopupsHub, "The hint's popups hub"))
    , _promoCodeText(Panels::Reference(parts.PromoCodeText, "The hint's text"))
    , _icon(Panels::Reference(parts.Icon, "The hint's icon"))
    , _pointerEvents(Panels::Reference(parts.PointerEvents, "The hint's pointer events"))
    , _activeSprite(parts.ActiveSprite)
    , _inactiveSprite(parts.InactiveSprite)
{
}

void AvailablePromoCodePopupOpener::UpdateWithStage(const std::shared_ptr<Configs::StageData>& stage)
{
    // Looked up on the first update and kept for later ones.
    if (!_promoCodesService)
        _promoCodesService = Infrastructure::Services::Container().Single<Main::Bonuses::IPromoCodesService>();
    // A null stage is asked about with an empty id.
    _hasPromoCodeForStage = _promoCodesService->HasPromoCodeForStage(stage ? stage->Id : std::nullopt);
    if (auto* icon = _icon.Get())
        icon->SetSprite(_hasPromoCodeForStage ? _activeSprite : _inactiveSprite);
    if (auto* text = _promoCodeText.Get())
        text->SetText(_hasPromoCodeForStage ? "1/1" : "0/1");
}

void AvailablePromoCodePopupOpener::OnActivate()
{
    if (auto* events = _pointerEvents.Get()) {
        _pointerDown = events->PointerDown().Subscribe([this] { OnPointerDown(); });
        _pointerUp = events->PointerUp().Subscribe([this] { OnPointerUp(); });
    }
}

void AvailablePromoCodePopupOpener::OnDeactivate()
{
    _pointerDown.Reset();
    _pointerUp.Reset();
}

void AvailablePromoCodePopupOpener::OnPointerDown()
{
    if (!_hasPromoCodeForStage)
        return;
    if (auto* hub = _menuScenePopupsHub.Get())
        hub->Show(Popups::SimplePopupType::AvailablePromoCodeInfo);
}

void AvailablePromoCodePopupOpener::OnPointerUp()
{
    // Hides without looking at the flag, so a popup opened by the press still closes if an update
    // has cleared the flag meanwhile.
    if (auto* hub = _menuScenePopupsHub.Get())
        hub->Hide(Popups::SimplePopupType::AvailablePromoCodeInfo);
}

} // namespace Source::Scripts::Menu
