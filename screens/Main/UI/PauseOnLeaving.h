#pragma once

#include <memory>

#include "gameplay/Levels/IEndLevelService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "screens/Panels/MainScenePanelsHub.h"
#include "screens/Popups/MainScenePopupsHub.h"

namespace Source::Scripts::Main::UI {

// Opens the pause panel, as its button does, when the player leaves a running level: the
// application goes to the background or loses the focus, or the player presses Back. Coming
// back leaves the panel open, so play goes on after the usual countdown. Nothing happens during
// a revive (the pause is locked), once the level has ended, under a popup or while a collected
// promo code waits for its popup (both hold the level themselves, and their close lets play go
// on), or with the pause panel already open.
class PauseOnLeaving final : public platform::Component {
public:
    struct Parts {
        Panels::MainScenePanelsHub* MainScenePanelsHub = nullptr;
        Popups::MainScenePopupsHub* MainScenePopupsHub = nullptr;
    };

    explicit PauseOnLeaving(const Parts& parts);

    void PauseIfRunning();

protected:
    // Follows the end of the level, when the level was built.
    void OnFirstFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;

private:
    bool IsRunning() const;

    platform::Handle<Panels::MainScenePanelsHub> _panelsHub;
    platform::Handle<Popups::MainScenePopupsHub> _popupsHub;
    std::shared_ptr<Services::IEndLevelService> _endLevelService;
    platform::Subscription _levelEndedSubscription;
    bool _levelEnded = false;
};

} // namespace Source::Scripts::Main::UI
