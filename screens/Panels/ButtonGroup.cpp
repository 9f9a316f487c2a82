/*
 * Keeps handles to the given buttons and subscribes one action to those that still exist when Bind
 * runs.
 */
#include "screens/Panels/ButtonGroup.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Panels {

ButtonGroup::ButtonGroup(const std::vector<platform::Button*>& buttons)
{
    for (platform::Button* button : buttons)
        if (button)
            _buttons.push_back(Reference(*button));
}

void ButtonGroup::Bind(const std::function<void()>& action, std::vector<platform::Subscription>& clicks) const
{
    // Appended to the caller's list, which keeps its earlier subscriptions.
    ForEach([&](platform::Button& button) { clicks.push_back(button.OnClick().Subscribe(action)); });
}

} // namespace Source::Scripts::Panels
