#pragma once

#include <memory>

#include "core/Configs/LevelData.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"
#include "progress/LevelProgressData.h"

namespace Source::Scripts::Menu {

// One level of the level list: its number in the stage, its best coins against the coins
// placed in it and its attempts. A locked level cannot be pressed and is drawn faded.
class LevelButton final : public platform::Component {
public:
    struct Parts {
        platform::Button* Button = nullptr;
        // The level's number.
        platform::TextLabel* Label = nullptr;
        platform::TextLabel* CoinsCollected = nullptr;
        platform::TextLabel* AttemptsUsed = nullptr;
        // Holds the two statistics labels.
        platform::CanvasGroup* StatsCanvasGroup = nullptr;
        float EnabledAlpha = 1;
        float DisabledAlpha = 0.35f;
        platform::Color NumberEnabledColor{1, 1, 1, 1};
        platform::Color NumberDisabledColor{0.6f, 0.6f, 0.6f, 1};
    };

    explicit LevelButton(const Parts& parts);

    // Raised with the level when the button is pressed.
    platform::Event<std::shared_ptr<Configs::LevelData>>& OnClick() { return _onClick; }

    // Fills the button for the level, numbered from 1 in its stage.
    void Construct(std::shared_ptr<Configs::LevelData> level, int orderNumber,
        const std::shared_ptr<Progress::LevelProgressData>& levelProgressData, bool isOpened);

    const std::shared_ptr<Configs::LevelData>& Level() const { return _level; }

protected:
    // The button works while shown.
    void OnActivate() override;
    void OnDeactivate() override { _buttonClick.Reset(); }

private:
    platform::Handle<platform::Button> _button;
    platform::Handle<platform::TextLabel> _label;
    platform::Handle<platform::TextLabel> _coinsCollected;
    platform::Handle<platform::TextLabel> _attemptsUsed;
    platform::Handle<platform::CanvasGroup> _statsCanvasGroup;
    float _enabledAlpha;
    float _disabledAlpha;
    platform::Color _numberEnabledColor;
    platform::Color _numberDisabledColor;
    std::shared_ptr<Configs::LevelData> _level;
    platform::Event<std::shared_ptr<Configs::LevelData>> _onClick;
    platform::Subscription _buttonClick;
};

} // namespace Source::Scripts::Menu
