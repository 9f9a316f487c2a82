#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <type_traits>

#include "platform/engine/UnhandledError.h"

namespace platform {
namespace {

template <class T>
bool SameTarget(const std::weak_ptr<T>& first, const std::weak_ptr<T>& second)
{
    return !first.owner_before(second) && !second.owner_before(first);
}

// Counts game code running inside the scheduler for the length of a scope.
class RunningGameCode {
public:
    explicit RunningGameCode(int& depth) : _depth(depth) { ++_depth; }
    ~RunningGameCode() { --_depth; }
    RunningGameCode(const RunningGameCode&) = delete;
    RunningGameCode& operator=(const RunningGameCode&) = delete;

private:
    int& _depth;
};

} // namespace

RoutineScheduler::~RoutineScheduler()
{
    // Frames whose objects were never torn down: their destructors may still start or stop
    // routines, so they are freed outside the list.
    std::vector<std::unique_ptr<Entry>> remaining;
    remaining.swap(_entries);
}

RoutineHandle RoutineScheduler::Start(std::weak_ptr<SceneObject> owner, Routine routine, std::weak_ptr<Component> starter)
{
    if (!routine.IsStartable())
        throw std::invalid_argument("This routine has no coroutine: it was moved away or already started");
    auto entry = std::make_unique<Entry>(Entry{_nextId++, std::move(owner), std::move(starter), std::move(routine)});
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

void RoutineScheduler::StopAllOfObject(const std::weak_ptr<SceneObject>& owner)
{
    StopAll([&](const Entry& entry) { return SameTarget(entry.owner, owner); });
}

void RoutineScheduler::StopAllOfComponent(const std::weak_ptr<Component>& starter)
{
    StopAll([&](const Entry& entry) { return SameTarget(entry.starter, starter); });
}

template <class Ends>
void RoutineScheduler::StopAll(Ends ends)
{
    for (auto& entry : _entries)
        if (ends(*entry))
            entry->stopped = true;
    // Inside a routine or a condition the frame that runs cannot be freed and the walk that
    // called it still counts on the list: the stopped entries go when that walk ends.
    if (_runningGameCode > 0)
        return;
    RemoveFinished();
}

void RoutineScheduler::Advance(Entry& entry)
{
    std::exception_ptr error;
    {
        RunningGameCode running(_runningGameCode);
        error = entry.routine.Resume();
    }
    if (error)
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

bool RoutineScheduler::IsDue(Entry& entry)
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
        // A condition that fails ends its routine, as an error escaping the routine does: it
        // is logged once, not in every frame it would be asked again.
        RunningGameCode running(_runningGameCode);
        try {
            return until->condition();
        } catch (...) {
            LogUnhandled(std::current_exception());
            entry.stopped = true;
            return false;
        }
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
