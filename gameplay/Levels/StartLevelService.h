#pragma once

#include <algorithm>
#include <iterator>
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
        // A touch on the interface starts nothing; a key is no touch, wherever the mouse was
        // last (the input service has already kept keys off a covered level).
        if (!KeyTapped() && _input.IsPointerOverUi())
            return;
        _tap.Reset();
        _levelStarted.Raise();
    }

    bool KeyTapped() const
    {
        return std::any_of(std::begin(Scripts::Services::LevelTapKeys), std::end(Scripts::Services::LevelTapKeys),
            [this](platform::Key key) { return _input.WasPressed(key); });
    }

    std::shared_ptr<Scripts::Services::IInputService> _inputService;
    const platform::Input& _input;
    platform::Event<> _levelStarted;
    platform::Subscription _tap;
};

} // namespace Source::Scripts::Main::Services
