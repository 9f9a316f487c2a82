#pragma once

#include <cstdint>
#include <memory>

#include "platform/Routine.h"

namespace platform {

class Collider2D;
class Engine;
class SceneObject;

// Behaviour attached to a scene object. The engine calls the steps below; each is a boundary:
// an error escaping one is logged as unhandled and the frame goes on.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The object the component is on. A destroyed component has none: one kept alive past its
    // destruction (held across a wait) must check IsDestroyed() or its handle first; Owner()
    // and GetEngine() then throw std::logic_error instead of reaching a freed object.
    SceneObject& Owner() const;
    Engine& GetEngine() const;
    // True from the end of the frame in which the component, or its object, was destroyed.
    bool IsDestroyed() const { return _destroyed; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Frame routines on the owning object; they stop when this component or its object is
    // destroyed. A destroyed component starts none: the routine never runs and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);

protected:
    // The first time the object is active in the hierarchy (at once for an active object).
    virtual void OnCreate() {}
    // Once, just before the first frame step that reaches this component.
    virtual void OnFirstFrame() {}
    // Each time the component becomes active and enabled, and just before it stops being so.
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // Every frame while active and enabled. A component that keeps this empty step is stepped
    // once (for its first-frame step) and then left out of the frame's walk, so coins and
    // colliders cost a long level nothing per frame; an override must not call it.
    virtual void OnFrame() { _hasNoFrameStep = true; }
    // When the component or its object is destroyed, at the end of the frame in which it was
    // asked to be.
    virtual void OnDestroy() {}
    // Another collider entered a trigger of this object, or this object's collider entered
    // another's trigger. Reported on the main thread right after the physics step.
    virtual void OnTriggerEnter(Collider2D& /*other*/) {}
    // The application went to the background (true) or came back (false).
    virtual void OnAppPause(bool /*paused*/) {}
    // The application lost (false) or regained (true) the focus.
    virtual void OnAppFocus(bool /*focused*/) {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class PhysicsWorld;
    friend class Scene;

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _activeNotified = false;
    bool _destroyRequested = false; // on its own, by SceneObject::DestroyComponent
    bool _destroyed = false;
    bool _hasNoFrameStep = false; // found keeping the empty OnFrame
    // The list of its scene's frame steps it was last put in; it is in the list while this is
    // the scene's current one.
    std::uint64_t _frameStepsList = 0;
    // The walk of its scene's frame steps it became active during, if it did during one: it
    // waits for the next frame, as a component created during the walk does.
    std::uint64_t _activatedInWalk = 0;

    // What the scene's list of frame steps holds: not destroyed, and not found without a frame
    // step; active or not, so a component shown again keeps its place without a new list.
    bool MayHaveFrameStep() const { return !_destroyed && !_hasNoFrameStep; }
};

} // namespace platform
