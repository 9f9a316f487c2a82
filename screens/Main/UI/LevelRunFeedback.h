#pragma once

#include <memory>

#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "screens/Popups/MainScenePopupsHub.h"

namespace Source::Scripts::Main::UI {

// What the level tells the player of its run: "Нажмите, чтобы начать" until the first tap, and
// a question before a run under way is left for the menu (leaving costs a life); before the
// first tap or after the end the way to the menu is taken at once.
class LevelRunFeedback final : public platform::Component {
public:
    struct Parts {
        // Optional: shown until the level starts.
        platform::SceneObject* StartHint = nullptr;
        // The pause panel's "В меню", and the question's own way back to the menu.
        platform::Button* AskToLeave = nullptr;
        platform::Button* Leave = nullptr;
        Popups::MainScenePopupsHub* MainScenePopupsHub = nullptr;
    };

    explicit LevelRunFeedback(const Parts& parts);

    bool IsRunUnderWay() const { return _started && !_ended; }

protected:
    // Follows the start and the end of the level, when the level was built.
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDeactivate() override { _askClick = {}; }

private:
    void AskToLeave();

    platform::Handle<platform::SceneObject> _startHint;
    platform::Handle<platform::Button> _askToLeave;
    platform::Handle<platform::Button> _leave;
    platform::Handle<Popups::MainScenePopupsHub> _popupsHub;
    platform::Subscription _levelStarted;
    platform::Subscription _levelEnded;
    platform::Subscription _askClick;
    bool _started = false;
    bool _ended = false;
};

} // namespace Source::Scripts::Main::UI
