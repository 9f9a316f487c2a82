#pragma once

#include <memory>

#include "core/ICoroutineRunner.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "screens/Main/UI/EndLevelPanel.h"
#include "screens/Panels/MainScenePanelsHub.h"

namespace Source::Scripts::Main::UI {

// Opens the end-of-level screen a little after a level ends, won or lost, and over it the
// ending panel when the run has just completed the last stage of the game. A level left before
// its end opens nothing, and neither does a level whose scene is being left when the delay is
// over (its services are gone, and the screen would open under the loading screen).
class EndLevelPanelOpener final : public platform::Component {
public:
    struct Parts {
        Panels::MainScenePanelsHub* PanelsHub = nullptr;
        // Optional: told how the level ended before it opens.
        UI::EndLevelPanel* EndLevelPanel = nullptr;
        // Seconds of game time between the end of the level and the screen.
        float EndLevelPanelOpenDelay = 2;
    };

    explicit EndLevelPanelOpener(const Parts& parts);

protected:
    // Looks up the level's services and follows the end of the level for the scene's life.
    void OnFirstFrame() override;

private:
    void OnLevelEnded(Levels::LevelResult result);
    bool IsSceneLeft() const;
    static platform::Routine OpenEndLevelPanel(platform::Handle<EndLevelPanelOpener> self, float delay);
    bool HasCompletedTheGame() const;

    platform::Handle<Panels::MainScenePanelsHub> _panelsHub;
    platform::Handle<EndLevelPanel> _endLevelPanel;
    float _endLevelPanelOpenDelay;
    std::shared_ptr<Services::IEndLevelService> _endLevelService;
    std::shared_ptr<Infrastructure::ICoroutineRunner> _coroutineRunner;
    platform::Subscription _levelEnded;
};

} // namespace Source::Scripts::Main::UI
