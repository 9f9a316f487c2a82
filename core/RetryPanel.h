#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Task.h"
#include "platform/Ui.h"

namespace Source::Scripts::Infrastructure {

// Asks the player to try loading again: shown with a retry button, it completes the wait when
// the button is pressed and hides itself.
class RetryPanel final : public platform::Component {
public:
    explicit RetryPanel(platform::Button& retryButton);

    // Shows the panel and gives the wait for the retry press (true). A wait still pending, when
    // the panel is shown again or destroyed, never completes: its awaiter is freed instead.
    platform::Task<bool> SetActive();

protected:
    // The button retries while the panel is shown.
    void OnActivate() override;
    void OnDeactivate() override { _retryClick.Reset(); }

private:
    void OnRetry();

    platform::Handle<platform::Button> _retryButton;
    std::optional<platform::TaskCompletionSource<bool>> _completionSource;
    platform::Subscription _retryClick;
};

} // namespace Source::Scripts::Infrastructure
