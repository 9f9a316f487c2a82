#pragma once

#include "platform/Component.h"
#include "platform/Ui.h"

namespace Source::Scripts::Remote {

// Takes the player back to the host application's main screen.
class ExitButton : public platform::Component {
public:
    explicit ExitButton(platform::Button& exitButton) : _exitButton(&exitButton) {}

    // Asks the host to show its main screen; a failure is logged and the game goes on.
    static void ShowHostMainWindow();

protected:
    void OnActivate() override;
    void OnDeactivate() override { _click.Reset(); }

private:
    platform::Button* _exitButton;
    platform::Subscription _click;
};

} // namespace Source::Scripts::Remote
