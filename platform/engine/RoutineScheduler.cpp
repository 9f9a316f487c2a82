#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "platform/engine/UnhandledError.h"

namespace platform {

RoutineHandle RoutineScheduler::Start(std::weak_ptr<SceneObject> owner, Routine routine)
{
    auto entry = std::make_unique<Entry>(Entry{_nextId++, std::move(owner), std::move(routine)});
    Entry& started = *entry;
    _entries.push_back(std::move(entry));
    Advance(started);
    return RoutineHandle{started.id};
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    for (auto& entry : _entries)
        if (entry->id == handle.id)
            entry->stopped = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    return std::any_of(_entries.begin(), _entries.end(), [&](const auto& entry) {
        return entry->id == handle.id && !entry->stopped && !entry->routine.IsDone();
    });
}

void RoutineScheduler::Advance(Entry& entry)
{
    if (std::exception_ptr error = entry.routine.Resume())
        LogUnhandled(error);
    if (entry.routine.IsDone())
        return;
    entry.waitFrame = _time.FrameCount();
    std::visit(
        [&](const auto& wait) {
            using Wait = std::decay_t<decltype(wait)>;
            if constexpr (std::is_same_v<Wait, WaitForSeconds>)
                entry.deadline = _time.Time() + wait.seconds;
            else if constexpr (std::is_same_v<Wait, WaitForSecondsRealtime>)
                entry.deadline = _time.UnscaledTime() + wait.seconds;
            else if constexpr (std::is_same_v<Wait, EndOfFrame>)
                entry.endOfFrameStep = _endOfFrameSteps + 1;
        },
        entry.routine.CurrentWait());
}

bool RoutineScheduler::IsDue(const Entry& entry) const
{
    if (entry.stopped || entry.routine.IsDone() || entry.owner.expired())
        return false;
    const RoutineWait& wait = entry.routine.CurrentWait();
    if (std::holds_alternative<EndOfFrame>(wait))
        return _inEndOfFrameStep && _endOfFrameSteps >= entry.endOfFrameStep;
    if (_inEndOfFrameStep || _time.FrameCount() <= entry.waitFrame)
        return false;
    if (std::holds_alternative<WaitForSeconds>(wait))
        return _time.Time() >= entry.deadline;
    if (std::holds_alternative<WaitForSecondsRealtime>(wait))
        return _time.UnscaledTime() >= entry.deadline;
    if (const auto* until = std::get_if<WaitUntil>(&wait)) {
        bool holds = false;
        CatchUnhandled([&] { holds = until->condition(); });
        return holds;
    }
    return true; // NextFrame
}

void RoutineScheduler::RunFrameStep()
{
    // Routines started during this walk are appended and wait for a later frame.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i)
        if (IsDue(*_entries[i]))
            Advance(*_entries[i]);
    RemoveFinished();
}

void RoutineScheduler::RunEndOfFrameStep()
{
    ++_endOfFrameSteps;
    _inEndOfFrameStep = true;
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i)
        if (IsDue(*_entries[i]))
            Advance(*_entries[i]);
    _inEndOfFrameStep = false;
    RemoveFinished();
}

void RoutineScheduler::RemoveFinished()
{
    // Finished frames are freed only after the list is settled: their destructors may start or
    // stop other routines.
    std::vector<std::unique_ptr<Entry>> finished;
    auto keep = std::stable_partition(_entries.begin(), _entries.end(), [](const std::unique_ptr<Entry>& entry) {
        return !(entry->stopped || entry->routine.IsDone() || entry->owner.expired());
    });
    std::move(keep, _entries.end(), std::back_inserter(finished));
    _entries.erase(keep, _entries.end());
}

} // namespace platform
