#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/engine/UnhandledError.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : _engine(engine), _scene(&scene), _name(std::move(name))
{
}

SceneObject::~SceneObject() = default;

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

void SceneObject::SetPosition(Vector3 position)
{
    if (!_parent) {
        _localPosition = position;
        return;
    }
    const Vector3 origin = _parent->Position();
    const Vector3 scale = _parent->LossyScale();
    auto divide = [](float value, float by) { return by == 0 ? 0 : value / by; };
    _localPosition = {divide(position.x - origin.x, scale.x), divide(position.y - origin.y, scale.y),
        divide(position.z - origin.z, scale.z)};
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
    if (_parent)
        std::erase(_parent->_children, self);
    else
        _scene->RemoveRoot(*this);
    _parent = parent;
    if (parent) {
        if (&parent->GetScene() != _scene)
            MoveToScene(parent->GetScene());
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
    const bool activeInHierarchy = IsActiveInHierarchy() && !_destroyRequested;
    if (activeInHierarchy && !component._created) {
        component._created = true;
        CatchUnhandled([&] { component.OnCreate(); });
    }
    const bool shouldBeActive = activeInHierarchy && component._enabled;
    if (shouldBeActive && !component._activeNotified) {
        component._activeNotified = true;
        CatchUnhandled([&] { component.OnActivate(); });
    } else if (!shouldBeActive && component._activeNotified) {
        component._activeNotified = false;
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
    // Deactivation first for the whole subtree, then destruction, so no component is told it
    // is destroyed while a sibling still believes it is active.
    _destroyRequested = true;
    RefreshActivation();
    std::vector<std::shared_ptr<SceneObject>> children = _children;
    for (const auto& child : children)
        child->TearDown();
    for (const auto& component : _components) {
        if (component->_created && !component->_destroyed)
            CatchUnhandled([&] { component->OnDestroy(); });
        component->_destroyed = true;
    }
}

void SceneObject::MoveToScene(Scene& scene)
{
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

RoutineHandle SceneObject::StartRoutine(Routine routine)
{
    return _engine.Routines().Start(weak_from_this(), std::move(routine));
}

void SceneObject::StopRoutine(RoutineHandle handle) { _engine.Routines().Stop(handle); }

} // namespace platform
