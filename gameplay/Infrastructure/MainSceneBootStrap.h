#pragma once

#include <memory>
#include <string>

#include "core/ICoroutineRunner.h"
#include "core/Services.h"
#include "core/Services/MainSceneData.h"
#include "gameplay/Motion/SmoothFollow.h"
#include "gameplay/Other/Blackout.h"
#include "gameplay/Other/CountdownTimer.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Template.h"
#include "platform/Ui.h"
#include "screens/Popups/MainScenePopupsHub.h"

namespace Source::Scripts::Infrastructure {

// The level scene's boot object. When it is created it builds the level handed over by the
// menu (the map, the character, the promo code), constructs the level's services in their fixed
// order, registering each at once, and starts the stage's music; from then on it steps the
// container every frame. It is also the scene's routine runner, so every routine of the level
// ends with the scene. A level that cannot be assembled is reported, leaves no service of the
// scene registered, and offers the way back to the menu instead of a scene that never starts.
class MainSceneBootStrap final : public platform::Component, public ICoroutineRunner {
public:
    static constexpr int TargetFrameRate = 60;
    // Where the way back leads when the level cannot be assembled.
    static constexpr int MenuSceneBuildIndex = 1;

    // What the layout hands the boot object; every part but the failure's is required.
    struct Parts {
        platform::TextLabel* Label = nullptr;
        Main::Other::SmoothFollow* SmoothFollow = nullptr;
        // A recipe whose root carries a sprite renderer: one backdrop segment.
        platform::Template SegmentTemplate;
        platform::SceneObject* BackgroundContainerTransform = nullptr;
        Main::Other::Blackout* Blackout = nullptr;
        Popups::MainScenePopupsHub* MainScenePopupsHub = nullptr;
        Main::Other::CountdownTimer* CountdownTimer = nullptr;

        // The level's interface (displays, buttons, panels), hidden when the level cannot be
        // assembled, since its parts look up the level's services.
        platform::SceneObject* LevelScreens = nullptr;
        // Shown instead, with a button back to the menu.
        platform::SceneObject* FailurePanel = nullptr;
        platform::Button* BackToMenuButton = nullptr;
        // The displays' texts over the sky, written light over a dark one.
        std::vector<platform::TextLabel*> SkyTexts;
    };
    static constexpr platform::Color LightInk{0.97f, 0.96f, 1.0f, 1};

    explicit MainSceneBootStrap(const Parts& parts);

    platform::RoutineHandle StartCoroutine(platform::Routine routine) override { return StartRoutine(std::move(routine)); }
    void StopCoroutine(platform::RoutineHandle handle) override { StopRoutine(handle); }

    // The hand-over record the level was built from (null when there was none).
    const std::shared_ptr<Scripts::Services::MainSceneData>& SceneData() const { return _mainSceneData; }
    bool IsReadyToRun() const { return _isReadyToRun; }

protected:
    // The assembly: it runs when the layout adds the boot object, after everything else in
    // the scene exists and before any of it has had its first frame.
    void OnCreate() override;
    void OnFrame() override;

private:
    void Assemble();
    void Fail(const std::string& reason);
    void ReturnToMenu();
    static platform::Routine SwitchToMenu(platform::Handle<MainSceneBootStrap> self);

    platform::Handle<platform::TextLabel> _label;
    platform::Handle<Main::Other::SmoothFollow> _smoothFollow;
    platform::Template _segmentTemplate;
    platform::Handle<platform::SceneObject> _backgroundContainerTransform;
    platform::Handle<Main::Other::Blackout> _blackout;
    platform::Handle<Popups::MainScenePopupsHub> _mainScenePopupsHub;
    platform::Handle<Main::Other::CountdownTimer> _countdownTimer;
    platform::Handle<platform::SceneObject> _levelScreens;
    platform::Handle<platform::SceneObject> _failurePanel;
    platform::Handle<platform::Button> _backToMenuButton;
    std::vector<platform::Handle<platform::TextLabel>> _skyTexts;
    std::shared_ptr<Scripts::Services::MainSceneData> _mainSceneData;
    Services* _services = nullptr;
    bool _isReadyToRun = false;
    bool _isLeaving = false;
    platform::Subscription _backToMenuClick;
};

} // namespace Source::Scripts::Infrastructure
