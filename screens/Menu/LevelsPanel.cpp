/*
 * Draws one stage of levels at a time and turns button presses into a stage change or a level
 * pick. OnCreate fetches the cache service, OnOpen chooses the stage, and OnOpen and the two
 * arrows store their stage in _lastPlayedStage before ShowStageLevels redraws the list. A level
 * press starts nothing here: it is passed on through _onLevelPick together with _lastPlayedStage.
 * That field therefore ties the drawing, the arrows and the picks together.
 */
#include "screens/Menu/LevelsPanel.h"

#include "core/Levels/LevelsExtensions.h"
#include "core/Services.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

using Main::Levels::LevelsExtensions;

LevelsPanel::LevelsPanel(const Parts& parts)
    : _stageName(Panels::Reference(parts.StageName, "The level list's stage name"))
    , _background(Panels::Reference(parts.Background, "The level list's background"))
    , _levelButtonsContainer(Panels::Reference(parts.LevelButtonsContainer, "The level list's button container"))
    , _nextStageButton(Panels::Reference(parts.NextStageButton, "The level list's next stage button"))
    , _previousStageButton(Panels::Reference(parts.PreviousStageButton, "The level list's previous stage button"))
    , _targetSlider(Panels::Reference(parts.TargetSlider, "The level list's coin bar"))
    , _availablePromoCodePopupOpener(Panels::Reference(parts.AvailablePromoCodePopupOpener, "The level list's promo code hint"))
{
    // The order is kept, because ShowStageLevels pairs the button at index i with the stage's
    // level at index i.
    for (LevelButton* button : parts.LevelButtons)
        _levelButtons.push_back(Panels::Reference(button, "A level button"));
}

// Must run before the list opens: OnOpen, IsLevelOpened and the drawing methods use the service
// without checking it.
void LevelsPanel::OnCreate() { _runtimeCacheService = Infrastructure::Services::Container().Single<Services::IRuntimeCacheService>(); }

void LevelsPanel::OnActivate()
{
    if (auto* next = _nextStageButton.Get())
        _nextStageClick = next->OnClick().Subscribe([this] { ShowNextStage(); });
    if (auto* previous = _previousStageButton.Get())
        _previousStageClick = previous->OnClick().Subscribe([this] { ShowPreviousStage(); });
    // The old subscriptions go first, so a repeated activation does not leave two handlers on one
    // button.
    _levelClicks.clear();
    for (const auto& handle : _levelButtons)
        if (LevelButton* button = handle.Get())
            _levelClicks.push_back(button->OnClick().Subscribe([this](std::shared_ptr<Configs::LevelData> level) {
                // The stage is read at the moment of the press, not when subscribing, so a pick
                // made after an arrow press carries the newly shown stage.
                _onLevelPick.Raise(_lastPlayedStage, std::move(level));
            }));
}

// The handlers capture this, so they are dropped here and made again by the next OnActivate.
void LevelsPanel::OnDeactivate()
{
    _nextStageClick.Reset();
    _previousStageClick.Reset();
    _levelClicks.clear();
}

void LevelsPanel::OnOpen()
{
    // An id that matches no stage falls back to the first stage. If that is missing too,
    // ShowStageLevels logs an error and draws nothing.
    std::shared_ptr<Configs::StageData> stage = LevelsExtensions::GetStageById(_runtimeCacheService->CurrentStageId());
    if (!stage)
        stage = LevelsExtensions::GetFirstStage();
    _lastPlayedStage = stage;
    ShowStageLevels(_lastPlayedStage);
}

// Initial levels are open whatever the progress, and development mode opens every level. Otherwise
// the later of this level and lastOpened must be lastOpened itself: with the fifth level as
// lastOpened, the third gives the fifth and is open, while the sixth gives the sixth and stays
// closed. Without a lastOpened, the answer is false.
bool LevelsPanel::IsLevelOpened(const Configs::LevelData& level, const OptionalString& lastOpened) const
{
    if (level.IsInitialLevel || _runtimeCacheService->GameMode() == Services::GameMode::Development)
        return true;
    // Open when it is the furthest level reached or lies before it.
    return lastOpened && LevelsExtensions::GetLatestLevel({level.Id, lastOpened}) == *lastOpened;
}

// Redraws everything for the given stage but does not store it. The callers in this class set
// _lastPlayedStage first, since the arrows and the level picks go by that field. A null stage
// leaves the list as it was.
void LevelsPanel::ShowStageLevels(const std::shared_ptr<Configs::StageData>& stage)
{
    if (!stage) {
        platform::Log::Error("Current stage is null");
        return;
    }
    const auto& progress = _runtimeCacheService->PlayerProgress();
    const auto stageSettings = progress->GetStageSettingsById(stage->Id.value_or(""));
    if (auto* name = _stageName.Get())
        name->SetText(stage->Name.value_or(""));
    // The hold is kept in a member, so it outlasts this call and lasts until the next stage's hold
    // replaces it.
    if (auto* background = _background.Get()) {
        // Decoded off the main thread when the stage is new to the list; shown once it is.
        _shownBackdrop = GetEngine().Resources().HoldPictures({stage->LevelsBackground});
        background->SetSprite(stage->LevelsBackground);
    }

    const OptionalString& lastOpened = progress->LastOpenedLevelId;
    const auto& levels = *stage->LevelData;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        auto levelProgress = progress->GetLevelProgressById(level->Id.value_or(""));
        // A level without a progress record gets a new one made from its own id and the stage's,
        // so its button has a record to work with.
        if (!levelProgress)
            levelProgress = Progress::LevelProgressData::New(level->Id, stage->Id);
        // A stage with more levels than the list has buttons is a layout mistake: its extra
        // levels are not shown.
        if (i >= _levelButtons.size()) {
            // Logged once per redraw. The break leaves the loop alone, so the arrows, the bar and
            // the hint are still updated.
            platform::Log::Error("The level list has " + std::to_string(_levelButtons.size()) + " buttons for the " +
                std::to_string(levels.size()) + " levels of stage " + stage->Id.value_or(""));
            break;
        }
        if (LevelButton* button = _levelButtons[i].Get()) {
            // The button may have been hidden by a stage with fewer levels. With five buttons, a
            // stage of three levels uses indexes 0 to 2 and hides 3 and 4, which a stage of five
            // must show again.
            button->Owner().SetActive(true);
            // Level numbers start at 1, so the button at index 0 gets number 1.
            button->Construct(level, static_cast<int>(i) + 1, levelProgress, IsLevelOpened(*level, lastOpened));
        }
    }
    // Buttons past the stage's levels would still show (and load) another stage's levels.
    for (std::size_t i = levels.size(); i < _levelButtons.size(); ++i)
        if (LevelButton* button = _levelButtons[i].Get())
            button->Owner().SetActive(false);

    // At either end of the stage order the arrow stays visible but cannot be pressed.
    if (auto* previous = _previousStageButton.Get())
        previous->SetInteractable(LevelsExtensions::HasPreviousStage(stage->Id));
    if (auto* next = _nextStageButton.Get())
        next->SetInteractable(LevelsExtensions::HasNextStage(stage->Id));
    ShowProgressSlider(stage, *stageSettings);
    if (auto* opener = _availablePromoCodePopupOpener.Get())
        opener->UpdateWithStage(stage);
}

// Compares the coins collected in the stage with the coins on its maps. For two maps with 30 and
// 10 coins, a PassPercent of 0.5 and 15 coins collected, the bar gets 15, 20 and 40: PassPercent
// is used as a fraction of the total.
void LevelsPanel::ShowProgressSlider(const std::shared_ptr<Configs::StageData>& stage, const Progress::StageSettings& stageSettings)
{
    if (!stage) {
        platform::Log::Error("Current stage is null");
        return;
    }
    std::int32_t maxValue = 0;
    // A map whose coin count cannot be had adds 0 instead of stopping the sum.
    for (const auto& level : *stage->LevelData)
        maxValue += Main::Levels::LevelMapLoader::CoinsOnMap(GetEngine().Resources(), level->Map).value_or(0);
    std::int32_t currentValue = 0;
    // The records cover more than this stage, so they are filtered by stage id. Missing records,
    // null entries and entries without an amount add nothing.
    if (const auto& levelsProgress = _runtimeCacheService->PlayerProgress()->LevelsProgressData)
        for (const auto& entry : *levelsProgress)
            if (entry && entry->StageId == stage->Id)
                currentValue += entry->MaxCollectedCoinsAmount.value_or(0);
    if (auto* slider = _targetSlider.Get())
        slider->SetProgress(static_cast<float>(currentValue), static_cast<float>(maxValue) * stageSettings.PassPercent, static_cast<float>(maxValue));
}

void LevelsPanel::ShowNextStage()
{
    if (!_lastPlayedStage)
        return;
    // Past the last stage there is no result, and both the field and the drawn list stay as they
    // are.
    if (auto next = LevelsExtensions::GetNextStage(_lastPlayedStage->Id)) {
        _lastPlayedStage = std::move(next);
        ShowStageLevels(_lastPlayedStage);
    }
}

void LevelsPanel::ShowPreviousStage()
{
    if (!_lastPlayedStage)
        return;
    // The same rule at the other end: before the first stage nothing changes.
    if (auto previous = LevelsExtensions::GetPreviousStage(_lastPlayedStage->Id)) {
        _lastPlayedStage = std::move(previous);
        ShowStageLevels(_lastPlayedStage);
    }
}

} // namespace Source::Scripts::Menu
