#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/GameTime.h"
#include "platform/Input.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/ResourceStore.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneManager.h"
#include "platform/System.h"
#include "platform/UiSystem.h"

namespace platform {

class SceneObject;
struct Template;

// What a device gives the frame loop: input before the frame, a picture after it.
class IFrameBackend {
public:
    virtual ~IFrameBackend() = default;
    virtual void PollInput() = 0;
    virtual void Render() = 0;
};

// The engine: scenes and their objects, the frame loop, game time, the wall clocks, the random
// source and the resource store. One exists per game; it is also the main thread's dispatcher
// for tasks while it lives.
class Engine {
public:
    explicit Engine(std::shared_ptr<ResourceStore> resources = std::make_shared<ResourceStore>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    GameTime& Time() { return _time; }
    const GameTime& Time() const { return _time; }
    const IClock& Clock() const { return *_clock; }
    void SetClock(std::shared_ptr<const IClock> clock) { _clock = std::move(clock); }
    IRandom& Random() { return *_random; }
    void SetRandom(std::shared_ptr<IRandom> random) { _random = std::move(random); }
    ResourceStore& Resources() { return *_resources; }
    const std::shared_ptr<ResourceStore>& SharedResources() const { return _resources; }
    SceneManager& Scenes() { return _scenes; }
    MainThreadDispatcher& Dispatcher() { return _dispatcher; }
    RoutineScheduler& Routines() { return _routines; }
    void SetBackend(IFrameBackend* backend) { _backend = backend; }
    // The sound card; the headless one until a backend sets its own (before any source plays).
    IAudioDevice& Audio() { return *_audio; }
    const std::shared_ptr<IAudioDevice>& SharedAudio() const { return _audio; }
    void SetAudioDevice(std::shared_ptr<IAudioDevice> device);
    PhysicsWorld& Physics() { return _physics; }
    platform::Input& Input() { return _input; }
    // The operating system's services; a recording stand-in until a backend sets its own.
    ISystem& System() { return *_system; }
    void SetSystem(std::shared_ptr<ISystem> system) { _system = std::move(system); }
    UiSystem& Ui() { return _ui; }

    // A new root object in the active scene.
    SceneObject& CreateObject(std::string name);
    // Builds a template under the parent (or as a root of the active scene when null).
    SceneObject& Instantiate(const Template& recipe, SceneObject* parent = nullptr);
    // Builds the template stored at the path; an unknown path is a programming error.
    SceneObject& Instantiate(std::string_view templatePath, SceneObject* parent = nullptr);
    // Moves a root object (and its children) to the scene that is never unloaded.
    void KeepAcrossScenes(SceneObject& root);

    // Runs one frame; realDeltaSeconds is the real time since the previous frame. The order,
    // with the reason for each step in Engine::Frame: input (and the interface's presses) ->
    // scene loads -> fixed physics steps, each followed by its trigger reports -> the frame
    // step of every active component -> frame routines -> task continuations -> drawing ->
    // end-of-frame routines -> destruction.
    void Frame(double realDeltaSeconds);

    // The application's life cycle, as the platform reports it. Reaches every active component.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject& Build(Scene& scene, const Template& recipe, SceneObject* parent);
    void QueueDestroy(SceneObject& object);
    void RunComponentFrameStep();
    void DestroyQueuedObjects();
    template <class Step>
    void ForEachActiveComponent(Step step);

    // Declared first so it is destroyed last: scene objects may hold tasks to the end.
    MainThreadDispatcher _dispatcher;
    GameTime _time;
    std::shared_ptr<const IClock> _clock = std::make_shared<SystemClock>();
    std::shared_ptr<IRandom> _random = std::make_shared<platform::Random>();
    std::shared_ptr<ResourceStore> _resources;
    std::shared_ptr<IAudioDevice> _audio;
    PhysicsWorld _physics;
    std::shared_ptr<ISystem> _system = std::make_shared<RecordingSystem>();
    double _physicsTime = 0; // scaled time not yet simulated
    RoutineScheduler _routines{_time};
    SceneManager _scenes{*this};
    UiSystem _ui{_scenes};
    platform::Input _input{_ui};
    std::vector<std::weak_ptr<SceneObject>> _destroyQueue;
    IFrameBackend* _backend = nullptr;
    bool _quitRequested = false;
};

} // namespace platform
