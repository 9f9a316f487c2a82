/*
 * Makes, finds and removes a scene's root objects, which the scene owns through shared pointers.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace platform {

SceneObject& Scene::CreateObject(std::string name)
{
    auto object = std::make_shared<SceneObject>(_engine, *this, std::move(name));
    object->_live = true;
    _roots.push_back(object);
    return *object;
}

SceneObject& Scene::Instantiate(const Template& recipe)
{
    return _engine.Build(*this, recipe, nullptr);
}

SceneObject* Scene::FindRoot(std::string_view name) const
{
    for (const auto& root : _roots)
        if (root->Name() == name)
            return root.get();
    return nullptr;
}

// Compares list numbers instead of searching: a component marked 3 counts as listed while the
// scene's number is 3, and no longer once a rebuild makes it 4.
bool Scene::InFrameSteps(const Component& component) const { return component._frameStepsList == _frameStepsList; }

std::shared_ptr<SceneObject> Scene::RemoveRoot(const SceneObject& object)
{
    auto found = std::find_if(_roots.begin(), _roots.end(), [&](const auto& root) { return root.get() == &object; });
    if (found == _roots.end())
        return nullptr;
    // Copied before the erase, so the object survives leaving the list and the caller receives a
    // share.
    std::shared_ptr<SceneObject> removed = *found;
    _roots.erase(found);
    return removed;
}

} // namespace platform
