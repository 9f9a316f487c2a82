#include "platform/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/engine/UnhandledError.h"
#include "platform/ui/UiElement.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : _engine(engine), _scene(&scene), _name(std::move(name))
{
}

SceneObject::~SceneObject()
{
    // A component or child held beyond this object must never reach it once it is freed.
    for (const auto& component : _components)
        if (component->_owner == this)
            component->_owner = nullptr;
    for (const auto& child : _children)
        if (child->_parent == this)
            child->_parent = nullptr;
}

Scene& SceneObject::GetScene() const
{
    if (_destroyed)
        throw std::logic_error("The object '" + _name + "' was destroyed and is in no scene: check IsDestroyed() or its handle first");
    return *_scene;
}

bool SceneObject::IsDestroyRequestedInHierarchy() const
{
    for (const SceneObject* object = this; object; object = object->_parent)
        if (object->_destroyRequested)
            return true;
    return false;
}

bool SceneObject::IsActiveInHierarchy() const
{
    for (const SceneObject* object = this; object; object = object->_parent)
        if (!object->_activeSelf)
            return false;
    return true;
}

void SceneObject::SetActive(bool active)
{
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    RefreshActivation();
}

Vector3 SceneObject::Position() const
{
    if (!_parent)
        return _localPosition;
    const Vector3 origin = _parent->Position();
    const Vector3 scale = _parent->LossyScale();
    return {origin.x + _localPosition.x * scale.x, origin.y + _localPosition.y * scale.y,
        origin.z + _localPosition.z * scale.z};
}

Vector3 SceneObject::Placement::ToLocal(Vector3 world) const
{
    // A parent scaled to nothing along an axis puts every child at its origin there.
    auto divide = [](float value, float by) { return by == 0 ? 0 : value / by; };
    return {divide(world.x - origin.x, scale.x), divide(world.y - origin.y, scale.y), divide(world.z - origin.z, scale.z)};
}

void SceneObject::SetPosition(Vector3 position)
{
    _localPosition = _parent ? _parent->WorldPlacement().ToLocal(position) : position;
    TransformChanged();
}

void SceneObject::TransformChanged()
{
    if (_followedByPhysics)
        _engine.Physics().ObjectMoved(*this);
    for (const auto& child : _children)
        child->TransformChanged();
}

Vector3 SceneObject::LossyScale() const
{
    if (!_parent)
        return _localScale;
    const Vector3 outer = _parent->LossyScale();
    return {outer.x * _localScale.x, outer.y * _localScale.y, outer.z * _localScale.z};
}

SceneObject* SceneObject::FindChild(std::string_view name) const
{
    for (const auto& child : _children)
        if (child->_name == name)
            return child.get();
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent)
{
    if (parent == _parent)
        return;
    const Vector3 world = Position();
    std::shared_ptr<SceneObject> self = shared_from_this();
    // A new place in the hierarchy is a new place in the order of frame steps and drawing.
    _scene->MarkFrameStepsStale();
    _engine.Ui().ElementsChanged();
    if (_parent)
        std::erase(_parent->_children, self);
    else
        _scene->RemoveRoot(*this);
    _parent = parent;
    if (parent) {
        if (parent->_scene != _scene)
            MoveToScene(*parent->_scene);
        parent->_children.push_back(self);
    } else {
        _scene->AddRoot(self);
    }
    SetPosition(world);
    RefreshActivation();
}

SceneObject& SceneObject::CreateChild(std::string name)
{
    auto child = std::make_shared<SceneObject>(_engine, *_scene, std::move(name));
    child->_parent = this;
    child->_live = _live;
    _children.push_back(child);
    return *child;
}

void SceneObject::Attach(std::shared_ptr<Component> component)
{
    component->_owner = this;
    _components.push_back(component);
    RefreshComponent(*component);
}

void SceneObject::RefreshComponent(Component& component)
{
    if (!_live || component._destroyed)
        return;
    // Nothing under an object that is being destroyed comes alive, so that a destruction step
    // that adds a child or a component adds nothing that would outlive the tear-down.
    const bool activeInHierarchy = IsActiveInHierarchy() && !IsDestroyRequestedInHierarchy() && !component._destroyRequested;
    if (activeInHierarchy && !component._created) {
        component._created = true;
        CatchUnhandled([&] { component.OnCreate(); });
    }
    const bool shouldBeActive = activeInHierarchy && component._enabled;
    if (shouldBeActive && !component._activeNotified) {
        component._activeNotified = true;
        if (component.MayHaveFrameStep() && !_scene->InFrameSteps(component))
            _scene->MarkFrameStepsStale();
        if (_scene->_inFrameStepWalk)
            component._activatedInWalk = _scene->_frameStepWalk;
        if (dynamic_cast<const UiElement*>(&component))
            _engine.Ui().ElementsChanged();
        CatchUnhandled([&] { component.OnActivate(); });
    } else if (!shouldBeActive && component._activeNotified) {
        component._activeNotified = false;
        if (dynamic_cast<const UiElement*>(&component))
            _engine.Ui().ElementsChanged();
        CatchUnhandled([&] { component.OnDeactivate(); });
    }
}

void SceneObject::RefreshActivation()
{
    // Components may add components or children while they are told; walk what is there now.
    std::vector<std::shared_ptr<Component>> components = _components;
    for (const auto& component : components)
        RefreshComponent(*component);
    std::vector<std::shared_ptr<SceneObject>> children = _children;
    for (const auto& child : children)
        child->RefreshActivation();
}

void SceneObject::SetLive()
{
    _live = true;
    for (const auto& child : _children)
        child->SetLive();
}

void SceneObject::TearDown()
{
    RunDestroySteps();
    // Routine frames go after every destruction step of the subtree (one may start a routine)
    // and while the components still have their objects, so a routine's locals find them whole.
    StopRoutinesInSubtree();
    DetachComponents();
}

void SceneObject::RunDestroySteps()
{
    // Deactivation first for the whole subtree, then destruction, so no component is told it
    // is destroyed while a sibling still believes it is active.
    _destroyRequested = true;
    RefreshActivation();
    // A destruction step may add children or components: rounds go on until everything under
    // the object has had its steps, so nothing is freed without them.
    for (bool newcomers = true; newcomers;) {
        newcomers = false;
        for (const auto& child : std::vector<std::shared_ptr<SceneObject>>(_children))
            if (!child->_destroyed) {
                child->RunDestroySteps();
                newcomers = true;
            }
        for (const auto& component : std::vector<std::shared_ptr<Component>>(_components)) {
            if (component->_destroyed)
                continue;
            newcomers = true;
            if (component->_created)
                CatchUnhandled([&] { component->OnDestroy(); });
            component->_destroyed = true;
            // The scene's frame-step list must let go of it before it is freed.
            if (_scene->InFrameSteps(*component))
                _scene->MarkFrameStepsStale();
        }
    }
    _destroyed = true;
}

void SceneObject::StopRoutinesInSubtree()
{
    for (const auto& child : std::vector<std::shared_ptr<SceneObject>>(_children))
        child->StopRoutinesInSubtree();
    _engine.Routines().StopAllOfObject(weak_from_this());
}

void SceneObject::DetachComponents()
{
    for (const auto& child : _children)
        child->DetachComponents();
    for (const auto& component : _components)
        if (component->_owner == this)
            component->_owner = nullptr;
}

void SceneObject::TearDownComponent(Component& component)
{
    if (component._destroyed || component._owner != this)
        return;
    const std::shared_ptr<Component> kept = component.shared_from_this();
    component._destroyRequested = true;
    RefreshComponent(component);
    if (component._created)
        CatchUnhandled([&] { component.OnDestroy(); });
    component._destroyed = true;
    if (_scene->InFrameSteps(component))
        _scene->MarkFrameStepsStale();
    _engine.Routines().StopAllOfComponent(component.weak_from_this());
    component._owner = nullptr;
    std::erase(_components, kept);
}

void SceneObject::MoveToScene(Scene& scene)
{
    // Its components leave one scene's frame-step list and join the other's, and its elements
    // take another place in the interface's drawing order.
    _scene->MarkFrameStepsStale();
    scene.MarkFrameStepsStale();
    _engine.Ui().ElementsChanged();
    _scene = &scene;
    for (const auto& child : _children)
        child->MoveToScene(scene);
}

void SceneObject::Destroy()
{
    if (_destroyRequested)
        return;
    _destroyRequested = true;
    _engine.QueueDestroy(*this);
}

void SceneObject::DestroyComponent(Component& component)
{
    if (component._destroyed)
        return;
    if (component._owner != this)
        throw std::invalid_argument("The component is not on '" + _name + "': destroy it through its own object");
    if (component._destroyRequested || _destroyRequested)
        return;
    component._destroyRequested = true;
    _engine.QueueDestroy(component);
}

RoutineHandle SceneObject::StartRoutine(Routine routine)
{
    if (_destroyed)
        return {};
    return _engine.Routines().Start(weak_from_this(), std::move(routine));
}

RoutineHandle SceneObject::StartRoutineOf(Component& component, Routine routine)
{
    if (_destroyed)
        return {};
    return _engine.Routines().Start(weak_from_this(), std::move(routine), component.weak_from_this());
}

void SceneObject::StopRoutine(RoutineHandle handle) { _engine.Routines().Stop(handle); }

} // namespace platform
