#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scene.h"

namespace platform {

class Engine;
class SceneObject;

// A scene load or unload in progress. Loads stop at a progress of 0.9 while activation is held
// back; activation builds the scene's objects, and the operation is then done at 1.
class SceneOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

private:
    friend class SceneManager;
    enum class Kind { Load, Unload };


    Kind _kind = Kind::Load;
    int _buildIndex = -1;
    double _startedAt = 0;
    float _progress = 0;
    bool _allowActivation = true;
    bool _done = false;
};

// The scenes of the build, by build index, and the scenes loaded now. Loads and unloads advance
// in the loading step of the frame loop.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // loadSeconds is how long a background load of the scene takes (of unscaled time).
    void Register(int buildIndex, std::string name, Builder build, double loadSeconds = 0);

    // Loads a scene at once and makes it the active scene. For the first scene of the game.
    Scene& LoadScene(int buildIndex);
    // Loads a scene next to those already loaded.
    std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(int buildIndex);

    // The scene that new objects go to; -1 as index when none is loaded.
    Scene* ActiveScene() const { return _active; }
    int ActiveSceneBuildIndex() const { return _active ? _active->BuildIndex() : -1; }
    void SetActiveScene(Scene& scene) { _active = &scene; }
    Scene* LoadedScene(int buildIndex) const;
    std::vector<Scene*> LoadedScenes() const;
    // Holds the objects kept alive across scene changes. Never active, never unloaded.
    Scene& PersistentScene() { return *_persistent; }

    // Visits every object that is active in the hierarchy, depth first: the loaded scenes in
    // load order, then the persistent scene. This is the order of frame steps and of drawing.
    // Objects added during the walk may or may not be visited: collect first to change them.
    void ForEachActiveObject(const std::function<void(SceneObject&)>& visit) const;
    // Visits the loaded scenes in load order, then the persistent scene. A scene loaded during
    // the walk is not visited; none may be unloaded during it.
    template <class Visit>
    void ForEachScene(Visit visit) const
    {
        const std::size_t loaded = _loaded.size();
        for (std::size_t index = 0; index < loaded; ++index)
            visit(*_loaded[index]);
        visit(*_persistent);
    }

    // The loading step of the frame.
    void Advance(double unscaledNow);
    // Destroys every loaded scene; used when the engine shuts down.
    void UnloadAll();

private:
    struct Registration {
        std::string name;
        Builder build;
        double loadSeconds;
    };

    const Registration& Find(int buildIndex) const;
    std::shared_ptr<SceneOperation> StartOperation(SceneOperation::Kind kind, int buildIndex);
    Scene& Build(int buildIndex);
    void Unload(Scene& scene);
    static void TearDownRoots(Scene& scene);

    Engine& _engine;
    std::map<int, Registration> _registered;
    std::vector<std::unique_ptr<Scene>> _loaded;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::shared_ptr<SceneOperation>> _operations;
    Scene* _active = nullptr;
    double _now = 0;
};

} // namespace platform
