#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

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

    Engine& _engine;
    int _buildIndex;
    std::string _name;
    std::vector<std::shared_ptr<SceneObject>> _roots;
};

} // namespace platform
