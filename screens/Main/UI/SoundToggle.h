#pragma once

#include <memory>

#include "core/Services/ISoundSwitchService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace Source::Scripts::Main::UI {

// The sound switch on the menu's home view and on the pause panel: on while sound plays. It
// shows the device's choice whenever it is shown, since the other scene's switch may have
// changed it.
class SoundToggle final : public platform::Component {
public:
    explicit SoundToggle(platform::Toggle& toggle);

protected:
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDeactivate() override { _valueChanged.Reset(); }

private:
    // Shows the choice, then passes the player's flips on.
    void Follow();

    platform::Handle<platform::Toggle> _toggle;
    std::shared_ptr<Services::ISoundSwitchService> _soundSwitch;
    platform::Subscription _valueChanged;
};

} // namespace Source::Scripts::Main::UI
