/*
 * Gives out a task at each showing and completes it with true when the button is pressed.
 */
#include "core/RetryPanel.h"

#include "platform/SceneObject.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Infrastructure {

RetryPanel::RetryPanel(platform::Button& retryButton) : _retryButton(Panels::Reference(retryButton)) {}

platform::Task<bool> RetryPanel::SetActive()
{
    Owner().SetActive(true);
    _completionSource.emplace();
    return _completionSource->GetTask();
}

void RetryPanel::OnActivate()
{
    if (auto* button = _retryButton.Get())
        _retryClick = button->OnClick().Subscribe([this] { OnRetry(); });
}

void RetryPanel::OnRetry()
{
    // Empty until the first SetActive, so a press on a panel made active some other way only hides
    // it.
    if (_completionSource)
        _completionSource->TrySetResult(true);
    Owner().SetActive(false);
}

} // namespace Source::Scripts::Infrastructure
