#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Event.h"
#include "screens/Panels/ShortNotice.h"
#include "platform/Handle.h"
#include "platform/Ui.h"
#include "progress/PromoCodeData.h"

namespace Source::Scripts::Menu {

// One row of the promo code list: the code (pressing it copies it), until when it is valid,
// and buttons to copy it, show it in detail and open the partner's page.
class PromoCodeView final : public platform::Component {
public:
    struct Parts {
        platform::Button* LabelButton = nullptr;
        platform::TextLabel* Label = nullptr;
        platform::TextLabel* ExpireDate = nullptr;
        platform::Button* InfoButton = nullptr;
        platform::Button* CopyButton = nullptr;
        platform::Button* OpenLinkButton = nullptr;
        // Optional: told when the code was copied.
        Panels::ShortNotice* CopiedNotice = nullptr;
    };

    explicit PromoCodeView(const Parts& parts);

    // Raised by the info button with the row's code.
    platform::Event<const std::shared_ptr<Data::PromoCodeData>&>& PromoCodeInfoRequested() { return _promoCodeInfoRequested; }

    // Shows the code in the row.
    void SetData(std::shared_ptr<Data::PromoCodeData> promoCodeData);
    const std::shared_ptr<Data::PromoCodeData>& PromoCode() const { return _promoCodeData; }

protected:
    // The row's buttons work while it is shown.
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void CopyPromoCode();
    void OpenLink();

    platform::Handle<platform::Button> _labelButton;
    platform::Handle<platform::TextLabel> _label;
    platform::Handle<platform::TextLabel> _expireDate;
    platform::Handle<platform::Button> _infoButton;
    platform::Handle<platform::Button> _copyButton;
    platform::Handle<platform::Button> _openLinkButton;
    std::shared_ptr<Data::PromoCodeData> _promoCodeData;
    platform::Event<const std::shared_ptr<Data::PromoCodeData>&> _promoCodeInfoRequested;
    platform::Subscription _labelClick;
    platform::Subscription _infoClick;
    platform::Subscription _copyClick;
    platform::Handle<Panels::ShortNotice> _copiedNotice;
    platform::Subscription _openLinkClick;
};

} // namespace Source::Scripts::Menu
