#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class Engine;
class SceneObject;
struct Template;

// A loaded scene: the root objects it owns.
class Scene {
public:
    Scene(Engine& engine, int buildIndex, std::string name) : _engine(engine), _buildIndex(buildIndex), _name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int BuildIndex() const { return _buildIndex; }
    Engine& GetEngine() const { return _engine; }
    const std::string& Name() const { return _name; }

    SceneObject& CreateObject(std::string name);
    SceneObject& Instantiate(const Template& recipe);
    SceneObject* FindRoot(std::string_view name) const;
    const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return _roots; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneManager;

    void AddRoot(std::shared_ptr<SceneObject> object) { _roots.push_back(std::move(object)); }
    std::shared_ptr<SceneObject> RemoveRoot(const SceneObject& object);
    // A component that may have a frame step became active, was destroyed or moved in the
    // hierarchy: the engine rebuilds the list before the next frame step.
    void MarkFrameStepsStale() { _frameStepsStale = true; }

    Engine& _engine;
    int _buildIndex;
    std::string _name;
    std::vector<std::shared_ptr<SceneObject>> _roots;
    // The components the frame step walks, in hierarchy order: those that are active and have
    // a frame step (or have not yet been stepped). Kept between frames, so a steady frame walks
    // it without allocating; entries found inactive or without a frame step leave after a walk.
    std::vector<Component*> _frameSteps;
    bool _frameStepsStale = true;
};

} // namespace platform
