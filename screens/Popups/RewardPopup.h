#pragma once

#include <cstdint>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"
#include "screens/Popups/Popup.h"

namespace Source::Scripts::Popups {

// The coins a completed stage pays, as a plain number, with a button that closes the popup.
class RewardPopup final : public Popup<std::int32_t> {
public:
    struct Parts {
        platform::TextLabel* RewardText = nullptr;
        platform::Button* CloseButton = nullptr;
    };

    explicit RewardPopup(const Parts& parts);

    // Writes the amount, then shows the popup.
    void Show(std::int32_t amount) override;

protected:
    // The close button works while the popup is shown.
    void OnActivate() override;
    void OnDeactivate() override { _closeClick.Reset(); }

private:
    platform::Handle<platform::TextLabel> _rewardText;
    platform::Handle<platform::Button> _closeButton;
    platform::Subscription _closeClick;
};

} // namespace Source::Scripts::Popups
