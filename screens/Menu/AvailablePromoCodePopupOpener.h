#pragma once

#include <memory>

#include "core/Configs/StageData.h"
#include "gameplay/Bonuses/IPromoCodesService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "screens/Popups/MenuScenePopupsHub.h"

namespace Source::Scripts::Menu {

// The level list's hint whether the stage shown still hides a promo code: an icon and "1/1"
// or "0/1". While a finger rests on it, and a code is left, the hint's popup is shown.
class AvailablePromoCodePopupOpener final : public platform::Component {
public:
    struct Parts {
        Popups::MenuScenePopupsHub* MenuScenePopupsHub = nullptr;
        platform::TextLabel* PromoCodeText = nullptr;
        platform::Image* Icon = nullptr;
        // The pointer events of the hint's element, on this object or another.
        platform::PointerEvents* PointerEvents = nullptr;
        std::shared_ptr<platform::Sprite> ActiveSprite;
        std::shared_ptr<platform::Sprite> InactiveSprite;
    };

    explicit AvailablePromoCodePopupOpener(const Parts& parts);

    // Refreshes the hint for the stage (its promo codes are asked of the promo code service).
    void UpdateWithStage(const std::shared_ptr<Configs::StageData>& stage);
    bool HasPromoCodeForStage() const { return _hasPromoCodeForStage; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnPointerDown();
    void OnPointerUp();

    platform::Handle<Popups::MenuScenePopupsHub> _menuScenePopupsHub;
    platform::Handle<platform::TextLabel> _promoCodeText;
    platform::Handle<platform::Image> _icon;
    platform::Handle<platform::PointerEvents> _pointerEvents;
    std::shared_ptr<platform::Sprite> _activeSprite;
    std::shared_ptr<platform::Sprite> _inactiveSprite;
    std::shared_ptr<Main::Bonuses::IPromoCodesService> _promoCodesService;
    bool _hasPromoCodeForStage = false;
    platform::Subscription _pointerDown;
    platform::Subscription _pointerUp;
};

} // namespace Source::Scripts::Menu
