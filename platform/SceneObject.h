#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/Vector.h"

namespace platform {

class Engine;
class Scene;

// An object of a scene: a name, an active flag, a transform and components. Objects belong to
// their scene (root objects) or their parent; destroying one destroys its components and
// children at the end of the frame.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Engine& engine, Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);

    // Transform. Positions are in world units (metres in a level); the world position follows
    // the parents' positions and scales.
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position)
    {
        _localPosition = position;
        TransformChanged();
    }
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale)
    {
        _localScale = scale;
        TransformChanged();
    }
    Vector3 LossyScale() const;
    // The object's place and scale in the world, worked out once for placing many of its
    // children in one go (each SetPosition works them out again up the parents).
    struct Placement {
        Vector3 origin;
        Vector3 scale;
        // The local position a child needs to stand at the world position.
        Vector3 ToLocal(Vector3 world) const;
    };
    Placement WorldPlacement() const { return {Position(), LossyScale()}; }

    SceneObject* Parent() const { return _parent; }
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return _children; }
    SceneObject* FindChild(std::string_view name) const;
    // Moves the object under a new parent (null: a root of its scene), keeping its world position.
    void SetParent(SceneObject* parent);
    SceneObject& CreateChild(std::string name);

    template <class T, class... Args>
    T& AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    template <class T>
    T* GetComponent() const
    {
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get()))
                return typed;
        return nullptr;
    }

    template <class T>
    Handle<T> GetComponentHandle() const
    {
        for (const auto& component : _components)
            if (auto typed = std::dynamic_pointer_cast<T>(component))
                return Handle<T>(typed);
        return {};
    }

    // This object's and its descendants' components of type T, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        auto found = GetComponentsInChildren<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }

    // Asks for the object to be destroyed at the end of this frame.
    void Destroy();
    bool IsDestroyRequested() const { return _destroyRequested; }
    // True once the object has been destroyed, even while someone still holds it.
    bool IsDestroyed() const { return _destroyed; }
    // Asks for one component of this object to be destroyed at the end of this frame, as Destroy
    // does for a whole object: it is still stepped this frame, then told it stops being active
    // and is destroyed, its routines stop, and it leaves the object. A component of another
    // object is refused with std::invalid_argument; a destroyed one is left alone.
    void DestroyComponent(Component& component);

    Handle<SceneObject> GetHandle() { return Handle<SceneObject>(weak_from_this()); }
    // The scene the object is in. A destroyed object has no scene any more (its scene may be
    // unloaded): asking is a programming error, so check IsDestroyed() or a handle first.
    Scene& GetScene() const;
    Engine& GetEngine() const { return _engine; }

    // Runs the routine at once up to its first wait; it stops when the object is destroyed. A
    // destroyed object starts none: the routine never runs and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);

private:
    friend class Component;
    friend class Engine;
    friend class PhysicsWorld;
    friend class Scene;
    friend class SceneManager;

    void Attach(std::shared_ptr<Component> component);
    // Runs the creation and activation steps that the object's state now calls for, down the
    // hierarchy. Nothing runs until the object is live (a template being built is not).
    void RefreshActivation();
    void RefreshComponent(Component& component);
    void SetLive();
    // Destroys the object and its subtree now: the destruction steps of every component, then
    // the routines, then the components lose their object. The object stays allocated while the
    // caller holds it.
    void TearDown();
    void RunDestroySteps();
    bool IsDestroyRequestedInHierarchy() const;
    void StopRoutinesInSubtree();
    void DetachComponents();
    // Destroys one component now, by the same steps, and takes it off the object.
    void TearDownComponent(Component& component);
    RoutineHandle StartRoutineOf(Component& component, Routine routine);
    void MoveToScene(Scene& scene);
    // The world positions of this object and its subtree may have changed: the physics world
    // hears of it for the objects it follows, and moves their bodies before its next step.
    void TransformChanged();

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const
    {
        if (!includeInactive && !IsActiveInHierarchy())
            return;
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get()))
                found.push_back(typed);
        for (const auto& child : _children)
            child->CollectInChildren(found, includeInactive);
    }

    Engine& _engine;
    Scene* _scene;
    std::string _name;
    bool _activeSelf = true;
    bool _live = false;
    bool _destroyRequested = false;
    bool _destroyed = false;
    bool _followedByPhysics = false;
    Vector3 _localPosition;
    Vector3 _localScale{1, 1, 1};
    SceneObject* _parent = nullptr;
    std::vector<std::shared_ptr<SceneObject>> _children;
    std::vector<std::shared_ptr<Component>> _components;
};

} // namespace platform
