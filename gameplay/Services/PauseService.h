#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ICoroutineRunner.h"
#include "gameplay/Other/CountdownTimer.h"
#include "gameplay/Services/IPauseService.h"
#include "gameplay/Services/IPauseable.h"
#include "platform/Handle.h"

namespace Source::Scripts::Main::Services {

class PauseService final : public IPauseService, public std::enable_shared_from_this<PauseService> {
public:
    static constexpr float ResumeCountdownSeconds = 3;

    // The pauseables are frozen and resumed in this order.
    PauseService(platform::Handle<Other::CountdownTimer> countdownTimer, std::shared_ptr<Infrastructure::ICoroutineRunner> coroutineRunner,
        std::vector<std::shared_ptr<IPauseable>> pauseables);
    ~PauseService() override;
    PauseService(const PauseService&) = delete;
    PauseService& operator=(const PauseService&) = delete;

    void Pause() override;
    void Resume() override;
    void LockPausing() override { _isPausingLocked = true; }
    void UnLockPausing() override { _isPausingLocked = false; }
    bool IsPausingLocked() const override { return _isPausingLocked; }
    bool IsHeld() const override { return _isPaused && _waitAndResume.empty(); }

private:
    static platform::Routine WaitAndResume(
        std::weak_ptr<PauseService> self, platform::Handle<Other::CountdownTimer> countdownTimer, std::uint64_t id);
    void StopWaiting();

    platform::Handle<Other::CountdownTimer> _countdownTimer;
    std::shared_ptr<Infrastructure::ICoroutineRunner> _coroutineRunner;
    std::vector<std::shared_ptr<IPauseable>> _pauseables;
    // Every wait-and-resume routine that has not ended: a second Resume during a countdown
    // starts another one without ending the first.
    struct Waiting {
        std::uint64_t id;
        platform::RoutineHandle routine;
    };
    std::vector<Waiting> _waitAndResume;
    std::uint64_t _nextWaitId = 1;
    bool _isPausingLocked = false;
    // From a pause until a countdown lets play go on.
    bool _isPaused = false;
};

} // namespace Source::Scripts::Main::Services
