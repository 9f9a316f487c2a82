#include "gameplay/Services/PauseService.h"

#include <utility>

namespace Source::Scripts::Main::Services {

PauseService::PauseService(platform::Handle<Other::CountdownTimer> countdownTimer,
    std::shared_ptr<Infrastructure::ICoroutineRunner> coroutineRunner, std::vector<std::shared_ptr<IPauseable>> pauseables)
    : _countdownTimer(std::move(countdownTimer)), _coroutineRunner(std::move(coroutineRunner)), _pauseables(std::move(pauseables))
{
}

PauseService::~PauseService() { StopWaiting(); }

void PauseService::Pause()
{
    if (_isPausingLocked)
        return;
    // Every countdown still under way is called off, not only the newest: one left running
    // would let play go on while the pause panel is open. The countdown on screen runs out
    // and hides by itself.
    StopWaiting();
    _isPaused = true;
    for (const auto& pauseable : _pauseables)
        pauseable->Pause();
}

void PauseService::Resume()
{
    if (_isPausingLocked)
        return;
    const std::uint64_t id = _nextWaitId++;
    const platform::RoutineHandle handle = _coroutineRunner->StartCoroutine(WaitAndResume(weak_from_this(), _countdownTimer, id));
    if (handle.IsValid())
        _waitAndResume.push_back({id, handle});
}

void PauseService::StopWaiting()
{
    for (const Waiting& waiting : std::exchange(_waitAndResume, {}))
        _coroutineRunner->StopCoroutine(waiting.routine);
}

platform::Routine PauseService::WaitAndResume(
    std::weak_ptr<PauseService> self, platform::Handle<Other::CountdownTimer> countdownTimer, std::uint64_t id)
{
    if (Other::CountdownTimer* timer = countdownTimer.Get())
        timer->Launch(ResumeCountdownSeconds);
    co_await platform::WaitForSeconds(ResumeCountdownSeconds);
    const std::shared_ptr<PauseService> service = self.lock();
    if (!service)
        co_return;
    std::erase_if(service->_waitAndResume, [id](const Waiting& waiting) { return waiting.id == id; });
    service->_isPaused = false;
    for (const auto& pauseable : service->_pauseables)
        pauseable->Resume();
}

} // namespace Source::Scripts::Main::Services
