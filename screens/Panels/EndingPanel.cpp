/*
 * Builds the ending panel from its three link buttons; each is required, so a null one makes the
 * constructor throw std::invalid_argument.
 */
#include "screens/Panels/EndingPanel.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Panels {

EndingPanel::EndingPanel(const Parts& parts)
    : _googlePlayButton(Reference(parts.GooglePlayButton, "The ending panel's Google Play button"))
    , _appStoreButton(Reference(parts.AppStoreButton, "The ending panel's App Store button"))
    , _telegramButton(Reference(parts.TelegramButton, "The ending panel's Telegram button"))
{
}

} // namespace Source::Scripts::Panels
