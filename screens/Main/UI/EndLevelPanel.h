#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Configs/StageData.h"
#include "core/ICoroutineRunner.h"
#include "gameplay/Levels/LevelResult.h"
#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Pickups/ICoinsCollectService.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/Ui.h"
#include "screens/Menu/TargetSlider.h"
#include "screens/Panels/SwitchablePanel.h"

namespace Source::Scripts::Main::UI {

// The end-of-level screen: whether the level was passed, the coins of this run (counted up
// after a win), the level's best coins against the coins placed in it, its attempts, the
// stage's background, and the stage's coin bar filling up from empty. It reads the progress the
// level's end has just written.
class EndLevelPanel final : public Panels::SwitchablePanel {
public:
    struct Parts {
        platform::Image* Background = nullptr;
        // Optional: says whether the level was passed, with one of the two texts.
        platform::TextLabel* Title = nullptr;
        std::string WinTitle = {};
        std::string LossTitle = {};
        // "+12": the coins of this run.
        platform::TextLabel* CoinsCollected = nullptr;
        // "12/30": the level's best coins against the coins its map places.
        platform::TextLabel* CoinsCollectedOnLevel = nullptr;
        platform::TextLabel* AttemptsCount = nullptr;
        Menu::TargetSlider* TargetSlider = nullptr;
        // Seconds of game time the bar takes to fill.
        float SliderFillTime = 1;
    };

    explicit EndLevelPanel(const Parts& parts);

    // How the level ended, told before the screen opens.
    void SetResult(Levels::LevelResult result) { _result = result; }

protected:
    void OnOpen() override;

private:
    void ShowSliderProgress(const std::shared_ptr<Configs::StageData>& stage);
    static platform::Routine CountCoins(platform::Handle<platform::TextLabel> label, std::int32_t coins, float countTime);
    static platform::Routine FillSlider(platform::Handle<Menu::TargetSlider> slider, float currentValue, float targetValue, float maxValue,
        float fillTime);

    platform::Handle<platform::Image> _background;
    platform::Handle<platform::TextLabel> _title;
    std::string _winTitle;
    std::string _lossTitle;
    Levels::LevelResult _result = Levels::LevelResult::Lose;
    platform::Handle<platform::TextLabel> _coinsCollected;
    platform::Handle<platform::TextLabel> _coinsCollectedOnLevel;
    platform::Handle<platform::TextLabel> _attemptsCount;
    platform::Handle<Menu::TargetSlider> _targetSlider;
    float _sliderFillTime;
    std::shared_ptr<Scripts::Services::IRuntimeCacheService> _runtimeCacheService;
    std::shared_ptr<Infrastructure::ICoroutineRunner> _coroutineRunner;
    std::shared_ptr<Services::ICoinsCollectService> _coinsCollectService;
};

} // namespace Source::Scripts::Main::UI
