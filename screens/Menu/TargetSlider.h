#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace Source::Scripts::Menu {

// A stage's coin bar: the share collected, a marker at the share that completes the stage,
// and the collected share as a whole percentage.
class TargetSlider final : public platform::Component {
public:
    struct Parts {
        platform::Slider* MainFill = nullptr;
        platform::Slider* TargetFill = nullptr;
        platform::TextLabel* ValueText = nullptr;
    };

    explicit TargetSlider(const Parts& parts);

    // Shows both values as shares of the maximum, capped at the whole bar (a maximum of 0
    // shows an empty bar). The text is the collected share, "75%".
    void SetProgress(float currentValue, float targetValue, float maxValue);

private:
    platform::Handle<platform::Slider> _mainFill;
    platform::Handle<platform::Slider> _targetFill;
    platform::Handle<platform::TextLabel> _valueText;
};

} // namespace Source::Scripts::Menu
