#pragma once

#include <cstdint>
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
    // A component that may have a frame step and is not in the list became active, or one in
    // it was destroyed, or objects moved in the hierarchy: the engine rebuilds the list before
    // the next frame step.
    void MarkFrameStepsStale() { _frameStepsStale = true; }
    bool InFrameSteps(const Component& component) const;

    Engine& _engine;
    int _buildIndex;
    std::string _name;
    std::vector<std::shared_ptr<SceneObject>> _roots;
    // The components the frame step walks, in hierarchy order: those that have a frame step
    // (or have not been stepped yet), inactive ones included. Kept between frames, so a steady
    // frame walks it without allocating; entries found without a frame step leave after a walk,
    // and inactive ones once they outnumber the active ones.
    std::vector<Component*> _frameSteps;
    std::uint64_t _frameStepsList = 1; // which list this is; each rebuild makes a new one
    bool _frameStepsStale = true;
    std::uint64_t _frameStepWalk = 0; // counts the walks
    bool _inFrameStepWalk = false;
};

} // namespace platform
