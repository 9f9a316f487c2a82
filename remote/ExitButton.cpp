/*
 * Connects the exit button's click to a host call that shows the host's main screen.
 */
#include "remote/ExitButton.h"

#include "platform/HostBridge.h"
#include "platform/Log.h"
#include "remote/RemoteConstants.h"

namespace Source::Scripts::Remote {

void ExitButton::OnActivate()
{
    // The lambda captures nothing, since ShowHostMainWindow is static; the subscription is kept
    // for OnDeactivate to reset.
    _click = _exitButton->OnClick().Subscribe([] { ShowHostMainWindow(); });
}

void ExitButton::ShowHostMainWindow()
{
    try {
        platform::HostBridge::Current().CallStaticVoidMethod(RemoteConstants::HostClass, "ShowMainActivity");
    } catch (const std::exception& error) {
        platform::Log::Error("Exception during ShowHostMainWindow");
        platform::Log::Error(error.what());
    }
}

} // namespace Source::Scripts::Remote
