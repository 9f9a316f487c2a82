#pragma once

#include <memory>

#include "core/ICoroutineRunner.h"
#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Bonuses/IPromoCodesCollectService.h"
#include "gameplay/Levels/ITriggerService.h"
#include "gameplay/Services/IPauseService.h"
#include "gameplay/Services/ISoundService.h"
#include "platform/Handle.h"
#include "progress/PromoCodeData.h"
#include "remote/IRemoteDataProvider.h"
#include "screens/Popups/MainScenePopupsHub.h"

namespace Source::Scripts::Main::Bonuses {

// A touched promo code box puts its code into the run's progress at once (the level's end
// saves it) and tells the back end; then play freezes, and after a moment the code is shown.
// Play goes on, after the countdown, when that popup is closed.
class PromoCodesCollectService final : public IPromoCodesCollectService, public std::enable_shared_from_this<PromoCodesCollectService> {
public:
    // The box's opening plays before the code is shown.
    static constexpr double PopupDelaySeconds = 1.2;

    struct Parameters {
        std::shared_ptr<Services::ITriggerService> TriggerService;
        std::shared_ptr<Scripts::Services::IRuntimeCacheService> RuntimeCacheService;
        platform::Handle<Popups::MainScenePopupsHub> MainScenePopupsHub;
        std::shared_ptr<Services::IPauseService> PauseService;
        std::shared_ptr<Infrastructure::ICoroutineRunner> CoroutineRunner;
        std::shared_ptr<Scripts::Services::ISoundService> SoundService;
        std::shared_ptr<Remote::IRemoteDataProvider> RemoteDataProvider;
    };

    // Listens to the character's contacts for the service's whole life. Make it through
    // std::make_shared: the popup's routine finds the service through it.
    explicit PromoCodesCollectService(Parameters parameters);

private:
    void OnContact(platform::Collider2D& other);
    void OnPopupClosed(Popups::IPopup& popup);
    static platform::Routine ShowPopup(std::weak_ptr<PromoCodesCollectService> self, std::shared_ptr<Menu::Data::PromoCodeData> code, double delay);

    Parameters _parameters;
    platform::Subscription _triggerEntered;
    platform::Subscription _popupClosed;
};

} // namespace Source::Scripts::Main::Bonuses
