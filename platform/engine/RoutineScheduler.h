#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GameTime.h"
#include "platform/Routine.h"

namespace platform {

class Component;
class SceneObject;

// Runs the frame routines of every scene object. Owned by the engine; game code reaches it
// through SceneObject::StartRoutine and ICoroutineRunner.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const GameTime& time) : _time(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait. The routine ends when its owner is gone;
    // one started through a component (the starter) ends with that component too.
    RoutineHandle Start(std::weak_ptr<SceneObject> owner, Routine routine, std::weak_ptr<Component> starter = {});
    // Stops the routine before its next resumption; a routine may stop itself.
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    // Stops the routines of an object (or of one component) and frees their frames before
    // returning, so their locals are destroyed while the object is whole. Called by the tear-down.
    void StopAllOfObject(const std::weak_ptr<SceneObject>& owner);
    void StopAllOfComponent(const std::weak_ptr<Component>& starter);

    // The routine step of the frame: resumes routines whose waits are over.
    void RunFrameStep();
    // The last step of the frame: resumes routines waiting for the end of the frame.
    void RunEndOfFrameStep();

    std::size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        std::uint64_t id;
        std::weak_ptr<SceneObject> owner;
        std::weak_ptr<Component> starter;
        Routine routine;
        std::int64_t waitFrame = 0;      // frame in which the current wait began
        double deadline = 0;             // for timed waits, on the wait's clock
        std::uint64_t endOfFrameStep = 0; // for end-of-frame waits: the end step to resume in
        bool stopped = false;
    };

    bool IsDue(Entry& entry);
    void Advance(Entry& entry);
    void RemoveFinished();
    template <class Ends>
    void StopAll(Ends ends);

    const GameTime& _time;
    std::vector<std::unique_ptr<Entry>> _entries;
    std::uint64_t _nextId = 1;
    std::uint64_t _endOfFrameSteps = 0;
    bool _inEndOfFrameStep = false;
    int _runningGameCode = 0; // a routine or a condition is running: the list must not shrink
};

} // namespace platform
