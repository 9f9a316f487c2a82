/*
 * Writes the amount as plain digits before the base shows the popup. The close button is bound on
 * activation and calls Hide.
 */
#include "screens/Popups/RewardPopup.h"

#include <string>

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Popups {

RewardPopup::RewardPopup(const Parts& parts)
    : _rewardText(Panels::Reference(parts.RewardText, "The reward popup's amount"))
    , _closeButton(Panels::Reference(parts.CloseButton, "The reward popup's close button"))
{
}

void RewardPopup::Show(std::int32_t amount)
{
    if (platform::TextLabel* text = _rewardText.Get())
        text->SetText(std::to_string(amount));
    // The base version activates the object; unqualified, this call would recurse. An amount of 50
    // already reads "50" by now.
    Popup::Show(amount);
}

void RewardPopup::OnActivate()
{
    if (platform::Button* button = _closeButton.Get())
        _closeClick = button->OnClick().Subscribe([this] { Hide(); });
}

} // namespace Source::Scripts::Popups
