#include "platform/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/engine/SystemClock.h"
#include "platform/engine/UnhandledError.h"

namespace platform {
namespace {
constexpr int MaxPhysicsStepsPerFrame = 5;
// Inactive components a scene's list of frame steps keeps beyond as many as it has active.
constexpr std::size_t MaxIdleFrameSteps = 16;
} // namespace

Engine::Engine(EngineDevices devices, std::shared_ptr<ResourceStore> resources)
    : _clock(std::make_shared<SystemClock>()), _resources(std::move(resources)), _physics(std::move(devices.physics))
{
    if (!_physics)
        throw std::invalid_argument("The engine needs a physics world: take the backend's devices");
    SetAudioDevice(std::move(devices.audio));
    SetSystem(std::move(devices.system));
}

void Engine::SetSystem(std::shared_ptr<ISystem> system)
{
    if (!system)
        throw std::invalid_argument("The engine needs the system's services: take the backend's devices");
    _system = std::move(system);
}

void Engine::SetAudioDevice(std::shared_ptr<IAudioDevice> device)
{
    if (!device)
        throw std::invalid_argument("The engine needs a sound card: take the backend's devices");
    _audio = std::move(device);
    _audio->SetMuted(_soundMuted);
    _audio->SetSuspended(_applicationPaused);
    _resources->SetAudioDecoder([device = std::weak_ptr<IAudioDevice>(_audio)](const std::filesystem::path& file, const std::string& name) {
        auto audio = device.lock();
        return audio ? audio->LoadClip(file, name) : nullptr;
    });
}

Engine::~Engine()
{
    // Objects are told they are destroyed while the engine is still whole.
    _scenes.UnloadAll();
    DestroyQueuedObjects();
}

SceneObject& Engine::CreateObject(std::string name)
{
    Scene* scene = _scenes.ActiveScene();
    if (!scene)
        throw std::logic_error("No scene is loaded: load a scene before creating objects");
    return scene->CreateObject(std::move(name));
}

SceneObject& Engine::Instantiate(const Template& recipe, SceneObject* parent)
{
    Scene* scene = parent ? &parent->GetScene() : _scenes.ActiveScene();
    if (!scene)
        throw std::logic_error("No scene is loaded: load a scene before instantiating templates");
    return Build(*scene, recipe, parent);
}

SceneObject& Engine::Instantiate(std::string_view templatePath, SceneObject* parent)
{
    const Template* recipe = _resources->FindTemplate(templatePath);
    if (!recipe)
        throw std::invalid_argument("No template is stored at '" + std::string(templatePath) + "'");
    return Instantiate(*recipe, parent);
}

SceneObject& Engine::Build(Scene& scene, const Template& recipe, SceneObject* parent)
{
    auto root = std::make_shared<SceneObject>(*this, scene, recipe.name);
    if (parent) {
        root->_parent = parent;
        parent->_children.push_back(root);
    } else {
        scene.AddRoot(root);
    }
    try {
        recipe.build(*root);
    } catch (...) {
        // A recipe that failed halfway leaves nothing behind: none of it came to life, and what
        // it started (a routine) goes with it.
        root->TearDown();
        if (root->_parent)
            std::erase(root->_parent->_children, root);
        else
            root->_scene->RemoveRoot(*root);
        throw;
    }
    root->SetLive();
    root->RefreshActivation();
    return *root;
}

void Engine::KeepAcrossScenes(SceneObject& root)
{
    if (root.Parent())
        throw std::invalid_argument("Only root objects can be kept across scenes");
    Scene& persistent = _scenes.PersistentScene();
    if (&root.GetScene() == &persistent)
        return;
    std::shared_ptr<SceneObject> moved = root.GetScene().RemoveRoot(root);
    root.MoveToScene(persistent);
    persistent.AddRoot(std::move(moved));
}

void Engine::QueueDestroy(SceneObject& object) { _destroyQueue.emplace_back(object.weak_from_this()); }

void Engine::QueueDestroy(Component& component) { _destroyQueue.emplace_back(component.weak_from_this()); }

template <class Step>
void Engine::ForEachActiveComponent(Step step)
{
    // The life-cycle steps reach every active component, with or without a frame step, and
    // come rarely: a snapshot of the hierarchy. Components created during the walk are not
    // told, and none is freed during it because destruction waits for the end of the frame.
    std::vector<Component*> components;
    _scenes.ForEachActiveObject([&](SceneObject& object) {
        for (const auto& component : object.Components())
            components.push_back(component.get());
    });

    for (Component* component : components)
        if (component->_activeNotified && !component->_destroyed)
            CatchUnhandled([&] { step(*component); });
}

void Engine::RunComponentFrameStep()
{
    // Every list is brought up to date before the first step runs, so the walk sees this frame's
    // components as a snapshot would: those added or activated during it wait for the next
    // frame, and none is freed during it because destruction waits for the end of the frame.
    _scenes.ForEachScene([this](Scene& scene) {
        RefreshFrameSteps(scene);
        ++scene._frameStepWalk;
        scene._inFrameStepWalk = true;
    });
    _scenes.ForEachScene([this](Scene& scene) { RunFrameSteps(scene); });
    _scenes.ForEachScene([](Scene& scene) { scene._inFrameStepWalk = false; });
}

void Engine::RefreshFrameSteps(Scene& scene)
{
    if (!scene._frameStepsStale)
        return;
    scene._frameStepsStale = false;
    scene._frameSteps.clear();
    ++scene._frameStepsList;
    // The order of ForEachActiveObject: depth first, an object's components before its children;
    // inactive objects too, so that showing one (a look of the character) needs no new list.
    auto walk = [&](auto& self, const SceneObject& object) -> void {
        for (const auto& component : object.Components()) {
            if (component->MayHaveFrameStep()) {
                scene._frameSteps.push_back(component.get());
                component->_frameStepsList = scene._frameStepsList;
            }
        }
        for (const auto& child : object.Children())
            self(self, *child);
    };
    for (const auto& root : scene.Roots())
        walk(walk, *root);
}

void Engine::RunFrameSteps(Scene& scene)
{
    // By index up to this frame's end: the list is only rebuilt between walks.
    const std::size_t count = scene._frameSteps.size();
    std::size_t inactive = 0;
    bool withoutFrameStep = false;
    for (std::size_t index = 0; index < count; ++index) {
        Component& component = *scene._frameSteps[index];
        // Inactive, or deactivated or destroyed earlier in this frame by a step.
        if (!component._activeNotified || component._destroyed) {
            ++inactive;
            continue;
        }
        if (component._activatedInWalk == scene._frameStepWalk)
            continue;
        // Apart, so that a first frame that fails still has its frame step.
        if (!component._started) {
            component._started = true;
            CatchUnhandled([&] { component.OnFirstFrame(); });
        }
        CatchUnhandled([&] { component.OnFrame(); });
        withoutFrameStep = withoutFrameStep || component._hasNoFrameStep;
    }
    // A stale list is rebuilt before the next walk anyway. Otherwise every entry is alive (a
    // destroyed one makes the list stale), and those without a frame step leave; inactive
    // ones leave too once they would make the walk longer than twice what it steps.
    if (scene._frameStepsStale)
        return;
    const bool dropInactive = inactive > count - inactive + MaxIdleFrameSteps;
    if (!withoutFrameStep && !dropInactive)
        return;
    std::erase_if(scene._frameSteps, [&](const Component* component) {
        return !component->MayHaveFrameStep() || (dropInactive && !component->_activeNotified);
    });
    if (dropInactive) {
        // Those dropped are no longer in the list: the next one they join will be new.
        ++scene._frameStepsList;
        for (Component* component : scene._frameSteps)
            component->_frameStepsList = scene._frameStepsList;
    }
}

void Engine::SetSoundMuted(bool muted)
{
    _soundMuted = muted;
    _audio->SetMuted(muted);
}

void Engine::SetApplicationPaused(bool paused)
{
    ForEachActiveComponent([paused](Component& component) { component.OnAppPause(paused); });
    _applicationPaused = paused;
    _audio->SetSuspended(paused);
}

void Engine::SetApplicationFocused(bool focused)
{
    ForEachActiveComponent([focused](Component& component) { component.OnAppFocus(focused); });
}

void Engine::DestroyQueuedObjects()
{
    // Destroying may queue more (a component's OnDestroy destroying another object): go on
    // until the queue is empty.
    while (!_destroyQueue.empty()) {
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (const auto& request : queue) {
            if (const auto* weakComponent = std::get_if<std::weak_ptr<Component>>(&request)) {
                // Gone already, or destroyed with its object earlier in this walk.
                std::shared_ptr<Component> component = weakComponent->lock();
                if (component && !component->_destroyed && component->_owner)
                    component->_owner->TearDownComponent(*component);
                continue;
            }
            std::shared_ptr<SceneObject> object = std::get<std::weak_ptr<SceneObject>>(request).lock();
            if (!object || object->IsDestroyed())
                continue;
            object->TearDown();
            if (SceneObject* parent = object->Parent())
                std::erase(parent->_children, object);
            else
                object->_scene->RemoveRoot(*object);
        }
    }
}

// The frame loop. Each step's position is a promise to the game:
void Engine::RunTasksUntil(FramePacer::Clock::time_point until)
{
    while (FramePacer::Clock::now() < until)
        if (_dispatcher.WaitForWork(until))
            _dispatcher.Drain();
}

FramePacer::TimeSource Engine::TasksBetweenFrames()
{
    return {[] { return FramePacer::Clock::now(); }, [this](FramePacer::Clock::time_point until) { RunTasksUntil(until); }};
}

void Engine::Frame(double realDeltaSeconds)
{
    _time.BeginFrame(realDeltaSeconds);
    _dispatcher.SetNow(_time.UnscaledTime());
    // Sounds play in real time, whatever the time scale.
    _audio->Advance(realDeltaSeconds);

    // 1. Input first, so every step of this frame sees the same touches; the interface takes
    //    its presses and clicks before any game step asks what is under a finger.
    if (_backend)
        CatchUnhandled([&] { _backend->PollInput(); });
    else {
        _input.SetTouches({});
        _input.SetPressedKeys({});
    }
    _ui.HandleTouches(_input.Touches());

    // 2. Scene loads and unloads: a scene activated now takes part in this frame's steps.
    _scenes.Advance(_time.UnscaledTime());

    // 3. Fixed physics steps for the scaled time that passed; each step's trigger contacts are
    //    reported right after it. A stall never runs a burst of steps: the catch-up is clamped.
    _physicsTime += _time.DeltaTime();
    int steps = 0;
    while (_physicsTime >= PhysicsWorld::FixedStep && steps < MaxPhysicsStepsPerFrame) {
        _physics->Step();
        _physicsTime -= PhysicsWorld::FixedStep;
        ++steps;
    }
    if (steps == MaxPhysicsStepsPerFrame)
        _physicsTime = std::min(_physicsTime, PhysicsWorld::FixedStep);

    // 4. The frame step of every active component (the first-frame step comes just before a
    //    component's first frame step). The boot objects run the services from here.
    RunComponentFrameStep();

    // 5. Frame routines whose waits ended, after the frame steps whose state they wait on.
    _routines.RunFrameStep();

    // 6. Task continuations, after routines, like every other asynchronous result.
    _dispatcher.Drain();

    // 7. The picture of the frame, once all logic of the frame has run.
    if (_backend)
        CatchUnhandled([&] { _backend->Render(); });

    // 8. Routines that wait for the end of the frame see the drawn frame.
    _routines.RunEndOfFrameStep();

    // 9. Destruction last: anything that asked for it during the frame may still expect the
    //    object to be there until the frame is over.
    DestroyQueuedObjects();
}

} // namespace platform
