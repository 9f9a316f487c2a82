/*
 * Fills the end-of-level screen as it opens, with the result of the level and the coin progress of
 * its whole stage. OnOpen fetches the services, writes the fixed texts at once and starts routines
 * that count up the coins and fill the bar over the following frames. These routines work from
 * their arguments and look their handle up again after each wait, so they end by themselves once
 * the label or bar is gone.
 */
#include "screens/Main/UI/EndLevelPanel.h"

#include <string>

#include "core/Levels/LevelsExtensions.h"
#include "core/Services.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Main::UI {

using Levels::LevelMapLoader;
using Levels::LevelsExtensions;

// The title is optional: without one its handle stays empty and OnOpen skips it.
EndLevelPanel::EndLevelPanel(const Parts& parts)
    : _background(Panels::Reference(parts.Background, "The end-of-level screen's background"))
    , _title(parts.Title ? Panels::Reference(*parts.Title) : platform::Handle<platform::TextLabel>())
    , _winTitle(parts.WinTitle)
    , _lossTitle(parts.LossTitle)
    , _coinsCollected(Panels::Reference(parts.CoinsCollected, "The end-of-level screen's run coins"))
    , _coinsCollectedOnLevel(Panels::Reference(parts.CoinsCollectedOnLevel, "The end-of-level screen's level coins"))
    , _attemptsCount(Panels::Reference(parts.AttemptsCount, "The end-of-level screen's attempts"))
    , _targetSlider(Panels::Reference(parts.TargetSlider, "The end-of-level screen's coin bar"))
    , _sliderFillTime(parts.SliderFillTime)
{
}

void EndLevelPanel::OnOpen()
{
    auto& services = Infrastructure::Services::Container();
    _runtimeCacheService = services.Single<Scripts::Services::IRuntimeCacheService>();
    _coroutineRunner = services.Single<Infrastructure::ICoroutineRunner>();
    _coinsCollectService = services.Single<Services::ICoinsCollectService>();

    const auto& levelId = _runtimeCacheService->CurrentLevelId();
    // A missing level id is looked up as an empty one, and a level without progress shows 0 for
    // its best coins and attempts.
    const auto progress = _runtimeCacheService->PlayerProgress()->GetLevelProgressById(levelId.value_or(""));
    const auto stage = LevelsExtensions::GetStageById(_runtimeCacheService->CurrentStageId());
    const auto level = LevelsExtensions::GetLeveById(levelId);

    const bool won = _result == Levels::LevelResult::Win;
    if (auto* title = _title.Get())
        title->SetText(won ? _winTitle : _lossTitle);
    // A win counts its coins up from 0 beside the filling bar.
    const std::int32_t runCoins = _coinsCollectService->CollectedCoinsAmount();
    // A loss, or a win without coins, shows its number at once.
    const bool countUp = won && runCoins > 0;
    // When counting up, the label is set to "+0" here, so it does not show an older text before
    // the routine takes over.
    if (auto* text = _coinsCollected.Get())
        text->SetText("+" + std::to_string(countUp ? 0 : runCoins));
    if (countUp)
        _coroutineRunner->StartCoroutine(CountCoins(_coinsCollected, runCoins, _sliderFillTime));
    const std::int32_t best = progress ? progress->MaxCollectedCoinsAmount.value_or(0) : 0;
    // A map that cannot be read counts as 0 coins, so a best of 12 would then read "12/0" and the
    // screen still opens.
    const std::int32_t placed = level ? LevelMapLoader::CoinsOnMap(GetEngine().Resources(), level->Map).value_or(0) : 0;
    if (auto* text = _coinsCollectedOnLevel.Get())
        text->SetText(std::to_string(best) + "/" + std::to_string(placed));
    if (auto* text = _attemptsCount.Get())
        text->SetText(std::to_string(progress ? progress->Attempts.value_or(0) : 0));
    if (auto* background = _background.Get())
        background->SetSprite(stage ? stage->LevelsBackground : nullptr);
    ShowSliderProgress(stage);
}

// The bar covers all levels of the stage, unlike the level coins above. Without a stage it is left
// as it was.
void EndLevelPanel::ShowSliderProgress(const std::shared_ptr<Configs::StageData>& stage)
{
    if (!stage) {
        platform::Log::Error("Current stage is null");
        return;
    }
    const auto& progress = *_runtimeCacheService->PlayerProgress();
    const auto stageSettings = progress.GetStageSettingsById(stage->Id.value_or(""));
    std::int32_t maxValue = 0;
    // An unreadable map adds nothing to the total and the bar is still shown, whereas the reward's
    // completion rule refuses such a stage.
    for (const auto& level : *stage->LevelData)
        maxValue += LevelMapLoader::CoinsOnMap(GetEngine().Resources(), level->Map).value_or(0);
    std::int32_t currentValue = 0;
    if (progress.LevelsProgressData)
        for (const auto& entry : *progress.LevelsProgressData)
            if (entry && entry->StageId == stage->Id)
                currentValue += entry->MaxCollectedCoinsAmount.value_or(0);

    // The target is a number of coins here: with 60 placed and a PassPercent of 0.75 it is 45 of
    // 60.
    const float max = static_cast<float>(maxValue);
    _coroutineRunner->StartCoroutine(
        FillSlider(_targetSlider, static_cast<float>(currentValue), max * stageSettings->PassPercent, max, _sliderFillTime));
    // An empty bar on a scale of 1, where the pass share can be used as it is: 0.75 of 1 marks the
    // same place as 45 of 60.
    if (auto* slider = _targetSlider.Get())
        slider->SetProgress(0, stageSettings->PassPercent, 1);
}

platform::Routine EndLevelPanel::CountCoins(platform::Handle<platform::TextLabel> label, std::int32_t coins, float countTime)
{
    double elapsed = 0;
    // The test for a positive time also keeps the division below from dividing by zero; with a
    // time of 0 the final number appears at once.
    while (countTime > 0 && elapsed < countTime) {
        platform::TextLabel* text = label.Get();
        if (!text)
            co_return;
        // The cast cuts off fractions: for 10 coins over 2 seconds, 0.5 seconds give 2.5 and show
        // "+2".
        text->SetText("+" + std::to_string(static_cast<std::int32_t>(elapsed / countTime * coins)));
        co_await platform::NextFrame();
        // The label may have been destroyed during the wait, so the pointer from before it must
        // not be used again.
        if (platform::TextLabel* shown = label.Get())
            elapsed += shown->GetEngine().Time().DeltaTime();
        else
            co_return;
    }
    // Written after the loop because the last step inside it stays below the full count.
    if (platform::TextLabel* text = label.Get())
        text->SetText("+" + std::to_string(coins));
}

platform::Routine EndLevelPanel::FillSlider(platform::Handle<Menu::TargetSlider> slider, float currentValue, float targetValue, float maxValue,
    float fillTime)
{
    if (auto* bar = slider.Get())
        bar->SetProgress(0, targetValue, 1);
    double elapsed = 0;
    // A fill time of 0 shows the full bar at once.
    while (fillTime > 0 && elapsed <= fillTime) {
        Menu::TargetSlider* bar = slider.Get();
        if (!bar)
            co_return;
        // Only the current value grows, while target and maximum stay put: halfway through the
        // time, 45 coins show as 22.5 of 60.
        bar->SetProgress(static_cast<float>(elapsed / fillTime) * currentValue, targetValue, maxValue);
        co_await platform::NextFrame();
        if (Menu::TargetSlider* shown = slider.Get())
            elapsed += shown->GetEngine().Time().DeltaTime();
        else
            co_return;
    }
    // Frames seldom land exactly on the fill time, so the exact end value is set here.
    if (auto* bar = slider.Get())
        bar->SetProgress(currentValue, targetValue, maxValue);
}

} // namespace Source::Scripts::Main::UI
