#pragma once

#include <memory>

namespace platform {

// A reference to a scene object or component that knows when its target is gone. Scene
// objects belong to their scene; everyone else holds them through one of these. The target is
// gone once it is destroyed (at the end of the frame its destruction was asked in), even while
// someone still holds it through shared_from_this(), as a task does across a wait.
// T is SceneObject or a component type, complete where the handle is asked.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::weak_ptr<T> target) : _target(std::move(target)) {}
    template <class U>
    Handle(const Handle<U>& other) : _target(other.Weak())
    {
    }

    bool Exists() const { return Get() != nullptr; }
    explicit operator bool() const { return Exists(); }
    // The target, or null once it has been destroyed. Do not keep the pointer across a frame.
    T* Get() const
    {
        const std::shared_ptr<T> target = _target.lock();
        return target && !target->IsDestroyed() ? target.get() : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    const std::weak_ptr<T>& Weak() const { return _target; }
    void Reset() { _target.reset(); }

    bool operator==(const Handle& other) const
    {
        return !_target.owner_before(other._target) && !other._target.owner_before(_target);
    }

private:
    std::weak_ptr<T> _target;
};

} // namespace platform
