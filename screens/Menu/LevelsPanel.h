#pragma once

#include <memory>
#include <vector>

#include "core/Configs/StageData.h"
#include "core/Services/IRuntimeCacheService.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/PictureHold.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "progress/StageSettings.h"
#include "screens/Menu/AvailablePromoCodePopupOpener.h"
#include "screens/Menu/LevelButton.h"
#include "screens/Menu/TargetSlider.h"
#include "screens/Panels/SwitchablePanel.h"

namespace Source::Scripts::Menu {

// The level list: one stage at a time, with its name and background, a button per level
// (open ones pressable), arrows to the stages before and after, the stage's coin bar and the
// promo code hint. It opens on the stage played last in this run, or on the first stage.
class LevelsPanel final : public Panels::SwitchablePanel {
public:
    struct Parts {
        platform::TextLabel* StageName = nullptr;
        platform::Image* Background = nullptr;
        // In display order; at least as many as the largest stage has levels.
        std::vector<LevelButton*> LevelButtons;
        platform::SceneObject* LevelButtonsContainer = nullptr;
        platform::Button* NextStageButton = nullptr;
        platform::Button* PreviousStageButton = nullptr;
        Menu::TargetSlider* TargetSlider = nullptr;
        Menu::AvailablePromoCodePopupOpener* AvailablePromoCodePopupOpener = nullptr;
    };

    explicit LevelsPanel(const Parts& parts);

    // Raised with the stage shown and the level when an open level is pressed.
    platform::Event<std::shared_ptr<Configs::StageData>, std::shared_ptr<Configs::LevelData>>& OnLevelPick() { return _onLevelPick; }

    // Shows the stage's levels, which of them are open, its arrows, bar and hint.
    void ShowStageLevels(const std::shared_ptr<Configs::StageData>& stage);
    // The stage shown now; empty until the list first opens.
    const std::shared_ptr<Configs::StageData>& LastPlayedStage() const { return _lastPlayedStage; }

protected:
    void OnCreate() override;
    // The arrows and the level buttons work while the list is shown.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnOpen() override;

private:
    void ShowProgressSlider(const std::shared_ptr<Configs::StageData>& stage, const Progress::StageSettings& stageSettings);
    bool IsLevelOpened(const Configs::LevelData& level, const OptionalString& lastOpened) const;
    void ShowNextStage();
    void ShowPreviousStage();

    platform::Handle<platform::TextLabel> _stageName;
    platform::Handle<platform::Image> _background;
    platform::PictureHold _shownBackdrop;
    std::vector<platform::Handle<LevelButton>> _levelButtons;
    platform::Handle<platform::SceneObject> _levelButtonsContainer;
    platform::Handle<platform::Button> _nextStageButton;
    platform::Handle<platform::Button> _previousStageButton;
    platform::Handle<Menu::TargetSlider> _targetSlider;
    platform::Handle<Menu::AvailablePromoCodePopupOpener> _availablePromoCodePopupOpener;
    std::shared_ptr<Services::IRuntimeCacheService> _runtimeCacheService;
    std::shared_ptr<Configs::StageData> _lastPlayedStage;
    platform::Event<std::shared_ptr<Configs::StageData>, std::shared_ptr<Configs::LevelData>> _onLevelPick;
    platform::Subscription _nextStageClick;
    platform::Subscription _previousStageClick;
    std::vector<platform::Subscription> _levelClicks;
};

} // namespace Source::Scripts::Menu
