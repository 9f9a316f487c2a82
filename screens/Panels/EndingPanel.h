#pragma once

#include "platform/Handle.h"
#include "platform/Ui.h"
#include "screens/Panels/SwitchablePanel.h"

namespace Source::Scripts::Panels {

// Shown after the last level of the game, with links to the two app stores and the brand's
// messenger channel. What each button opens is set on the button by the layout; the panel
// adds nothing to them.
class EndingPanel final : public SwitchablePanel {
public:
    struct Parts {
        platform::Button* GooglePlayButton = nullptr;
        platform::Button* AppStoreButton = nullptr;
        platform::Button* TelegramButton = nullptr;
    };

    explicit EndingPanel(const Parts& parts);

    platform::Button* GooglePlayButton() const { return _googlePlayButton.Get(); }
    platform::Button* AppStoreButton() const { return _appStoreButton.Get(); }
    platform::Button* TelegramButton() const { return _telegramButton.Get(); }

private:
    platform::Handle<platform::Button> _googlePlayButton;
    platform::Handle<platform::Button> _appStoreButton;
    platform::Handle<platform::Button> _telegramButton;
};

} // namespace Source::Scripts::Panels
