/*
 * Registered builders become loaded scenes here, either at once or through queued operations. A
 * queued request only records the time and index; Advance, called once per frame, measures
 * progress and performs the actual build or unload. Loaded scenes are owned in load order, and the
 * active pointer refers to one of them without owning it. Registration must come before loading,
 * since an unknown index throws std::invalid_argument.
 */
#include "platform/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/engine/UnhandledError.h"

namespace platform {
namespace {
// Where a held-back load stops until it may activate.
constexpr float HeldBackProgress = 0.9f;
constexpr int PersistentSceneIndex = -1;
} // namespace

SceneManager::SceneManager(Engine& engine)
    : _engine(engine), _persistent(std::make_unique<Scene>(engine, PersistentSceneIndex, "KeptAcrossScenes"))
{
}

SceneManager::~SceneManager() = default;

// Registering an index again replaces its entry; scenes already built from the old one are
// unaffected.
void SceneManager::Register(int buildIndex, std::string name, Builder build, double loadSeconds)
{
    _registered[buildIndex] = Registration{std::move(name), std::move(build), loadSeconds};
}

const SceneManager::Registration& SceneManager::Find(int buildIndex) const
{
    auto found = _registered.find(buildIndex);
    if (found == _registered.end())
        throw std::invalid_argument("No scene is registered with build index " + std::to_string(buildIndex));
    return found->second;
}

Scene& SceneManager::Build(int buildIndex)
{
    const Registration& registration = Find(buildIndex);
    _loaded.push_back(std::make_unique<Scene>(_engine, buildIndex, registration.name));
    Scene& scene = *_loaded.back();
    // Set before the builder runs, so even the first scene's builder finds an active scene. Later
    // background loads leave the active scene as it is.
    if (!_active)
        _active = &scene;
    CatchUnhandled([&] { registration.build(scene); });
    return scene;
}

Scene& SceneManager::LoadScene(int buildIndex)
{
    Find(buildIndex);
    Scene& scene = Build(buildIndex);
    _active = &scene;
    return scene;
}

std::shared_ptr<SceneOperation> SceneManager::StartOperation(SceneOperation::Kind kind, int buildIndex)
{
    auto operation = std::make_shared<SceneOperation>();
    operation->_kind = kind;
    operation->_buildIndex = buildIndex;
    // The clock is the time given to the latest Advance, so elapsed time counts from that step,
    // not from the exact moment of the call.
    operation->_startedAt = _now;
    _operations.push_back(operation);
    return operation;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    // Checked here so that an unknown index throws at the caller instead of later, inside the
    // frame loop.
    Find(buildIndex);
    return StartOperation(SceneOperation::Kind::Load, buildIndex);
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(int buildIndex)
{
    return StartOperation(SceneOperation::Kind::Unload, buildIndex);
}

// If the same index is loaded twice, the earliest loaded scene is returned.
Scene* SceneManager::LoadedScene(int buildIndex) const
{
    for (const auto& scene : _loaded)
        if (scene->BuildIndex() == buildIndex)
            return scene.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const
{
    std::vector<Scene*> scenes;
    for (const auto& scene : _loaded)
        scenes.push_back(scene.get());
    return scenes;
}

void SceneManager::ForEachActiveObject(const std::function<void(SceneObject&)>& visit) const
{
    auto walk = [&](auto& self, SceneObject& object) -> void {
        // An inactive object cuts off its whole subtree, so the object's own flag is enough: its
        // parents have already passed.
        if (!object.IsActiveSelf())
            return;
        visit(object);
        for (const auto& child : object.Children())
            self(self, *child);
    };
    for (const auto& scene : _loaded)
        for (const auto& root : scene->Roots())
            walk(walk, *root);
    for (const auto& root : _persistent->Roots())
        walk(walk, *root);
}

// A destruction step may create objects in the scene that is going: they are torn down too
// (rounds until none is left), never freed without their destruction steps.
void SceneManager::TearDownRoots(Scene& scene)
{
    for (bool newcomers = true; newcomers;) {
        newcomers = false;
        // Walks a copy because tear-down may add roots. Destroyed roots are skipped, so the round
        // after the last newcomer ends the loop.
        for (const auto& root : std::vector<std::shared_ptr<SceneObject>>(scene.Roots()))
            if (!root->IsDestroyed()) {
                root->TearDown();
                newcomers = true;
            }
    }
}

void SceneManager::Unload(Scene& scene)
{
    TearDownRoots(scene);
    // Searched only after tear-down, because a destruction step may load a scene and invalidate an
    // earlier iterator.
    auto found = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& loaded) { return loaded.get() == &scene; });
    // Keeps the scene allocated until the list and the active pointer no longer refer to it.
    std::unique_ptr<Scene> removed = std::move(*found);
    _loaded.erase(found);
    if (_active == &scene)
        _active = _loaded.empty() ? nullptr : _loaded.back().get();
}

void SceneManager::Advance(double unscaledNow)
{
    _now = unscaledNow;
    // Operations started during this step are looked at from the next frame on.
    const std::vector<std::shared_ptr<SceneOperation>> pending = _operations;
    for (const auto& operation : pending) {
        if (operation->_kind == SceneOperation::Kind::Unload) {
            // An unload of a scene that is not loaded still completes.
            if (Scene* scene = LoadedScene(operation->_buildIndex))
                Unload(*scene);
            operation->_progress = 1;
            operation->_done = true;
            continue;
        }
        const double loadSeconds = Find(operation->_buildIndex).loadSeconds;
        const double elapsed = _now - operation->_startedAt;
        // A load time of zero or less finishes on the first step and avoids the division. With 2
        // seconds to load and 0.5 elapsed, the fraction is 0.25 and progress 0.225.
        const double fraction = loadSeconds <= 0 ? 1.0 : std::min(1.0, elapsed / loadSeconds);
        operation->_progress = HeldBackProgress * static_cast<float>(fraction);
        if (fraction >= 1.0 && operation->_allowActivation) {
            Build(operation->_buildIndex);
            operation->_progress = 1;
            operation->_done = true;
        }
    }
    std::erase_if(_operations, [](const auto& operation) { return operation->_done; });
}

void SceneManager::UnloadAll()
{
    // Reads the back afresh each round, so a scene loaded by a destruction step is unloaded too.
    while (!_loaded.empty())
        Unload(*_loaded.back());
    TearDownRoots(*_persistent);
    _persistent = std::make_unique<Scene>(_engine, PersistentSceneIndex, "KeptAcrossScenes");
    // Cleared last, which also drops requests made by destruction steps.
    _operations.clear();
}

} // namespace platform
