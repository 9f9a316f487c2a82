#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/GameStartSettings.h"
#include "core/ICoroutineRunner.h"
#include "core/LoadingScreen.h"
#include "core/RetryPanel.h"
#include "core/Services.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Task.h"
#include "platform/TimeSpan.h"
#include "platform/devices/IClock.h"
#include "progress/PlayerProgressData.h"

namespace Source::Scripts::Infrastructure {

// The start-up scene's boot object. Before its first frame it resets the service container,
// registers the services that live for the whole run, loads the player's progress (up to three
// tries, with the retry panel between them), registers the services that need the progress and
// switches to the menu. Placed in any other scene it does nothing.
class GameBootstrap final : public platform::Component, public ICoroutineRunner {
public:
    static constexpr int TargetFrameRate = -1;
    static constexpr int InitialSceneIndex = 0;
    static constexpr int LoadingRetriesCount = 3;
    static constexpr std::string_view SaveKey = "PlayerData";

    struct Parts {
        Infrastructure::LoadingScreen* LoadingScreen = nullptr;
        Infrastructure::RetryPanel* RetryPanel = nullptr;
    };

    // The settings must carry the preferences store.
    GameBootstrap(const Parts& parts, GameStartSettings settings);

    platform::RoutineHandle StartCoroutine(platform::Routine routine) override { return Owner().StartRoutine(std::move(routine)); }
    void StopCoroutine(platform::RoutineHandle handle) override { Owner().StopRoutine(handle); }

protected:
    void OnFirstFrame() override;

private:
    // Runs on its own; an error escaping it is reported as unhandled and stops the start-up.
    platform::Task<void> StartUp();
    void RegisterRunServices(const std::shared_ptr<Progress::PlayerProgressData>& progress, const std::shared_ptr<const platform::IClock>& clock);

    const platform::TimeSpan _oneSecond = platform::TimeSpan::FromSeconds(1);
    Services* _services = nullptr;
    platform::Handle<Infrastructure::LoadingScreen> _loadingScreen;
    platform::Handle<Infrastructure::RetryPanel> _retryPanel;
    GameStartSettings _settings;
};

} // namespace Source::Scripts::Infrastructure
