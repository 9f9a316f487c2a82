#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"
#include "screens/Popups/MenuScenePopupsHub.h"

namespace Source::Scripts::Popups {

// A button of the menu that shows a popup without data (the home view's "Выход" asks the quit
// question, as Back does). Bound while its object is active.
class PopupOpenButton final : public platform::Component {
public:
    struct Parts {
        platform::Button* Button = nullptr;
        MenuScenePopupsHub* PopupsHub = nullptr;
        SimplePopupType Popup = SimplePopupType::QuitConfirmation;
    };

    explicit PopupOpenButton(const Parts& parts);

protected:
    void OnActivate() override;
    void OnDeactivate() override { _click = {}; }

private:
    platform::Handle<platform::Button> _button;
    platform::Handle<MenuScenePopupsHub> _popupsHub;
    SimplePopupType _popup;
    platform::Subscription _click;
};

} // namespace Source::Scripts::Popups
