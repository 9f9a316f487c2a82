#pragma once

#include <functional>
#include <vector>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace Source::Scripts::Panels {

// Buttons that all do one thing, as a scene's button binders take them: missing entries are
// skipped, as an empty slot of an array would be, and a button gone by the time of binding is
// left out.
class ButtonGroup {
public:
    ButtonGroup() = default;
    explicit ButtonGroup(const std::vector<platform::Button*>& buttons);

    // Each click of any of the buttons runs the action while the subscriptions are held.
    void Bind(const std::function<void()>& action, std::vector<platform::Subscription>& clicks) const;

    // The buttons that still exist.
    template <class Step>
    void ForEach(Step step) const
    {
        for (const auto& handle : _buttons)
            if (platform::Button* button = handle.Get())
                step(*button);
    }

private:
    std::vector<platform::Handle<platform::Button>> _buttons;
};

} // namespace Source::Scripts::Panels
