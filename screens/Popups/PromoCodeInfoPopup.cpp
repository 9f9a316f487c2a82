/*
 * Fills the labels and picture from one promo code, then lets the base popup show itself. The code
 * is kept in _promoCodeData, which CopyPromoCode reads on a later click. Both buttons lead to that
 * same method, and their subscriptions last from OnActivate to OnDeactivate.
 */
#include "screens/Popups/PromoCodeInfoPopup.h"

#include "core/Other/Clipboard.h"
#include "platform/Engine.h"
#include "screens/Menu/DateText.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Popups {

using Panels::Reference;

PromoCodeInfoPopup::PromoCodeInfoPopup(const Parts& parts)
    : _promoCodeLabel(Reference(parts.PromoCodeLabel, "The promo code popup's code label"))
    , _description(Reference(parts.Description, "The promo code popup's description"))
    , _expireDate(Reference(parts.ExpireDate, "The promo code popup's expiry date"))
    , _promoCodeImage(Reference(parts.PromoCodeImage, "The promo code popup's picture"))
    , _labelButton(Reference(parts.LabelButton, "The promo code popup's code button"))
    , _copyButton(Reference(parts.CopyButton, "The promo code popup's copy button"))
    , _copiedNotice(parts.CopiedNotice ? Reference(*parts.CopiedNotice) : platform::Handle<Panels::ShortNotice>())
{
}

void PromoCodeInfoPopup::Show(std::shared_ptr<Menu::Data::PromoCodeData> promoCodeData)
{
    // Stored before showing, so that a click finds the code now on display.
    _promoCodeData = std::move(promoCodeData);
    // Stands in for a null pointer, so the fields below are filled the same way with or without
    // data.
    const Menu::Data::PromoCodeData empty;
    const Menu::Data::PromoCodeData& data = _promoCodeData ? *_promoCodeData : empty;
    // A missing value writes an empty text, which clears what an earlier code left in the label.
    if (auto* label = _promoCodeLabel.Get())
        label->SetText(data.Value.value_or(""));
    if (auto* description = _description.Get())
        description->SetText(data.Description.value_or(""));
    if (auto* expireDate = _expireDate.Get())
        expireDate->SetText("действует до " + Menu::DateText::DayMonthYear(data.ExpireDate));
    if (auto* image = _promoCodeImage.Get()) {
        image->SetSprite(data.Image);
        // Follows the sprite on each showing: a code without a picture switches the image off, and
        // the next one with a picture switches it on again.
        image->SetEnabled(data.Image != nullptr);
    }
    // Qualified, as a plain Show would call this override again without end.
    Popup::Show(_promoCodeData);
}

void PromoCodeInfoPopup::OnActivate()
{
    if (auto* labelButton = _labelButton.Get())
        _labelClick = labelButton->OnClick().Subscribe([this] { CopyPromoCode(); });
    if (auto* copyButton = _copyButton.Get())
        _copyClick = copyButton->OnClick().Subscribe([this] { CopyPromoCode(); });
}

void PromoCodeInfoPopup::OnDeactivate()
{
    _labelClick.Reset();
    _copyClick.Reset();
}

void PromoCodeInfoPopup::CopyPromoCode()
{
    // Without a code nothing is copied and no notice appears; the clipboard keeps what it had.
    if (_promoCodeData && _promoCodeData->Value) {
        Other::Clipboard::Copy(GetEngine().System(), *_promoCodeData->Value);
        if (Panels::ShortNotice* notice = _copiedNotice.Get())
            notice->Show();
    }
}

} // namespace Source::Scripts::Popups
