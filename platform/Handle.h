#pragma once

#include <memory>

namespace platform {

// A reference to a scene object or component that knows when its target is gone. Scene
// objects belong to their scene; everyone else holds them through one of these. The target is
// gone once it is destroyed (at the end of the frame its destruction was asked in), even while
// someone still holds it through shared_from_this(), as a task does across a wait.
// T is SceneObject or a component type, complete where the handle is asked.
// Handles live on the main thread with their targets: a look-up reads whether the target is
// still there instead of locking it, which every frame step does many times.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::weak_ptr<T> target) : _target(std::move(target)), _pointer(_target.lock().get()) {}
    template <class U>
    Handle(const Handle<U>& other) : _target(other.Weak()), _pointer(other.Pointer())
    {
    }

    bool Exists() const { return Get() != nullptr; }
    explicit operator bool() const { return Exists(); }
    // The target, or null once it has been destroyed. Do not keep the pointer across a frame.
    T* Get() const { return _pointer && !_target.expired() && !_pointer->IsDestroyed() ? _pointer : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    const std::weak_ptr<T>& Weak() const { return _target; }
    void Reset()
    {
        _target.reset();
        _pointer = nullptr;
    }

    bool operator==(const Handle& other) const
    {
        return !_target.owner_before(other._target) && !other._target.owner_before(_target);
    }

private:
    template <class U>
    friend class Handle;
    // The target while it is alive, whatever has become of it since.
    T* Pointer() const { return _target.expired() ? nullptr : _pointer; }

    std::weak_ptr<T> _target;
    T* _pointer = nullptr; // read only while _target has not expired
};

} // namespace platform
