/*
 * Shows one promo code and acts on it when the row's buttons are pressed. SetData stores the code
 * and writes the labels, while OnActivate connects the buttons. The handlers read the stored code
 * at the moment of the press, so SetData may run before or after activation and a row can be
 * refilled without connecting it again.
 */
#include "screens/Menu/PromoCodeView.h"

#include "core/Other/Clipboard.h"
#include "platform/Engine.h"
#include "screens/Menu/DateText.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

using Panels::Reference;

PromoCodeView::PromoCodeView(const Parts& parts)
    : _labelButton(Reference(parts.LabelButton, "The promo code row's code button"))
    , _label(Reference(parts.Label, "The promo code row's code label"))
    , _expireDate(Reference(parts.ExpireDate, "The promo code row's expiry date"))
    , _infoButton(Reference(parts.InfoButton, "The promo code row's info button"))
    , _copyButton(Reference(parts.CopyButton, "The promo code row's copy button"))
    , _openLinkButton(Reference(parts.OpenLinkButton, "The promo code row's link button"))
    , _copiedNotice(parts.CopiedNotice ? Reference(*parts.CopiedNotice) : platform::Handle<Panels::ShortNotice>())
{
}

void PromoCodeView::SetData(std::shared_ptr<Data::PromoCodeData> promoCodeData)
{
    _promoCodeData = std::move(promoCodeData);
    // A null code has been stored by now, so the buttons find nothing to copy, show or open. The
    // labels are not touched.
    if (!_promoCodeData)
        return;
    if (auto* label = _label.Get())
        label->SetText(_promoCodeData->Value.value_or(""));
    // The prefix is Russian for "until".
    if (auto* expireDate = _expireDate.Get())
        expireDate->SetText("до " + DateText::DayMonthYear(_promoCodeData->ExpireDate));
}

void PromoCodeView::OnActivate()
{
    if (auto* labelButton = _labelButton.Get())
        _labelClick = labelButton->OnClick().Subscribe([this] { CopyPromoCode(); });
    if (auto* copyButton = _copyButton.Get())
        _copyClick = copyButton->OnClick().Subscribe([this] { CopyPromoCode(); });
    if (auto* infoButton = _infoButton.Get())
        _infoClick = infoButton->OnClick().Subscribe([this] {
            // Listeners are not called for a row without a code, so they do not receive null from
            // here.
            if (_promoCodeData)
                _promoCodeInfoRequested.Raise(_promoCodeData);
        });
    if (auto* openLinkButton = _openLinkButton.Get())
        _openLinkClick = openLinkButton->OnClick().Subscribe([this] { OpenLink(); });
}

// The handlers capture this, so all four are released when the row is hidden.
void PromoCodeView::OnDeactivate()
{
    _labelClick.Reset();
    _copyClick.Reset();
    _infoClick.Reset();
    _openLinkClick.Reset();
}

void PromoCodeView::CopyPromoCode()
{
    // A code without a value copies nothing, and the notice stays away too, as it would announce a
    // copy that did not happen.
    if (_promoCodeData && _promoCodeData->Value) {
        Other::Clipboard::Copy(GetEngine().System(), *_promoCodeData->Value);
        if (Panels::ShortNotice* notice = _copiedNotice.Get())
            notice->Show();
    }
}

void PromoCodeView::OpenLink()
{
    // The partner's address as it came, through the platform's opener (never a shell); a code
    // without one has nothing to open.
    if (_promoCodeData && _promoCodeData->ExternalLink && !_promoCodeData->ExternalLink->empty())
        GetEngine().System().OpenUrl(*_promoCodeData->ExternalLink);
}

} // namespace Source::Scripts::Menu
