#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ui.h"

namespace Source::Scripts::ErrorHandling {

// A popup that can show a report with a copy button and an OK button. Its label and buttons
// are the layout's, on this object or its children.
class ErrorPopup : public platform::Component {
public:
    ErrorPopup(platform::TextLabel& message, platform::Button& copyButton, platform::Button& okButton)
        : _message(&message), _copyButton(&copyButton), _okButton(&okButton)
    {
    }

    // Puts the message into the label; the popup's visibility stays as it is.
    void Show(const std::string& message) { _message->SetText(message); }

protected:
    // The buttons are connected when the popup is created and stay so for its life.
    void OnCreate() override;

private:
    platform::TextLabel* _message;
    platform::Button* _copyButton;
    platform::Button* _okButton;
    platform::Subscription _copyClick;
    platform::Subscription _okClick;
};

} // namespace Source::Scripts::ErrorHandling
