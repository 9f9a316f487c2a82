#pragma once

#include <memory>

#include "platform/Event.h"
#include "screens/Panels/ShortNotice.h"
#include "platform/Handle.h"
#include "platform/Ui.h"
#include "progress/PromoCodeData.h"
#include "screens/Popups/Popup.h"

namespace Source::Scripts::Popups {

// One promo code in detail: the code, its description, its picture and until when it is
// valid. Pressing the code or the copy button puts the code on the clipboard.
class PromoCodeInfoPopup final : public Popup<std::shared_ptr<Menu::Data::PromoCodeData>> {
public:
    struct Parts {
        platform::TextLabel* PromoCodeLabel = nullptr;
        platform::TextLabel* Description = nullptr;
        platform::TextLabel* ExpireDate = nullptr;
        // Put on an object of its own: without a picture it is switched off.
        platform::Image* PromoCodeImage = nullptr;
        platform::Button* LabelButton = nullptr;
        platform::Button* CopyButton = nullptr;
        // Optional: told when the code was copied.
        Panels::ShortNotice* CopiedNotice = nullptr;
    };

    explicit PromoCodeInfoPopup(const Parts& parts);

    // Fills the popup with the code, then shows it.
    void Show(std::shared_ptr<Menu::Data::PromoCodeData> promoCodeData) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void CopyPromoCode();

    platform::Handle<platform::TextLabel> _promoCodeLabel;
    platform::Handle<platform::TextLabel> _description;
    platform::Handle<platform::TextLabel> _expireDate;
    platform::Handle<platform::Image> _promoCodeImage;
    platform::Handle<platform::Button> _labelButton;
    platform::Handle<platform::Button> _copyButton;
    std::shared_ptr<Menu::Data::PromoCodeData> _promoCodeData;
    platform::Subscription _labelClick;
    platform::Subscription _copyClick;
    platform::Handle<Panels::ShortNotice> _copiedNotice;
};

} // namespace Source::Scripts::Popups
