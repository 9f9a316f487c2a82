#pragma once

#include <memory>

#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Services/IInputService.h"
#include "platform/Input.h"

namespace Source::Scripts::Main::Services {

class StartLevelService final : public IStartLevelService {
public:
    // Listens to taps until the first one off the interface; the subscription ends with the
    // service, so a level left before its first tap leaves no listener behind.
    StartLevelService(std::shared_ptr<Scripts::Services::IInputService> inputService, const platform::Input& input)
        : _inputService(std::move(inputService)), _input(input)
    {
        _tap = _inputService->JumpPerformed().Subscribe([this] { OnTap(); });
    }

    platform::Event<>& LevelStarted() override { return _levelStarted; }

    void StartLevel() { _levelStarted.Raise(); }

private:
    void OnTap()
    {
        if (_input.IsPointerOverUi())
            return;
        _tap.Reset();
        _levelStarted.Raise();
    }

    std::shared_ptr<Scripts::Services::IInputService> _inputService;
    const platform::Input& _input;
    platform::Event<> _levelStarted;
    platform::Subscription _tap;
};

} // namespace Source::Scripts::Main::Services
