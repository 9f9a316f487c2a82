#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/GameTime.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/ResourceStore.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/devices/IAudioDevice.h"
#include "platform/devices/IClock.h"
#include "platform/devices/IFrameBackend.h"
#include "platform/devices/ISystem.h"
#include "platform/engine/FramePacer.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/ui/UiSystem.h"

namespace platform {

class Component;
class SceneObject;
struct Template;

// What the chosen backend gives the engine at its start: the physics, the sound card and the
// operating system's services (the headless backend's set in tests, the desktop's in the host).
struct EngineDevices {
    std::unique_ptr<PhysicsWorld> physics;
    std::shared_ptr<IAudioDevice> audio;
    std::shared_ptr<ISystem> system;
};

// The engine: scenes and their objects, the frame loop, game time, the wall clocks, the random
// source and the resource store. One exists per game; it is also the main thread's dispatcher
// for tasks while it lives.
class Engine {
public:
    // Every device must be given; a missing one is a programming error.
    explicit Engine(EngineDevices devices, std::shared_ptr<ResourceStore> resources = std::make_shared<ResourceStore>());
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
    // The sound card; a backend may replace it before any source plays.
    IAudioDevice& Audio() { return *_audio; }
    const std::shared_ptr<IAudioDevice>& SharedAudio() const { return _audio; }
    void SetAudioDevice(std::shared_ptr<IAudioDevice> device);
    // Every sound and all music silenced (the player's switch), on this sound card and any
    // later one.
    void SetSoundMuted(bool muted);
    bool SoundMuted() const { return _soundMuted; }
    PhysicsWorld& Physics() { return *_physics; }
    platform::Input& Input() { return _input; }
    // The operating system's services.
    ISystem& System() { return *_system; }
    void SetSystem(std::shared_ptr<ISystem> system);
    UiSystem& Ui() { return _ui; }
    // The screen the game is shown on; the backend keeps its size.
    platform::Screen& Screen() { return _screen; }
    const platform::Screen& Screen() const { return _screen; }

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
    // end-of-frame routines -> destruction. Between frames, while the host waits for the next
    // one (RunTasksUntil), only task continuations run.
    void Frame(double realDeltaSeconds);
    // Between frames, until the time: runs the task continuations whose results come in
    // meanwhile (an answer of the back end, a file written), each as it comes, instead of
    // leaving them all to the next frame's task step. Requests made one after another then
    // wait for the network, not for a frame each.
    void RunTasksUntil(FramePacer::Clock::time_point until);
    // A frame pacer's time that waits so (the host's frame loop).
    FramePacer::TimeSource TasksBetweenFrames();

    // The application's life cycle, as the platform reports it. Reaches every active component;
    // while the application is paused (away in the background) the sound card is silent.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject& Build(Scene& scene, const Template& recipe, SceneObject* parent);
    void QueueDestroy(SceneObject& object);
    void QueueDestroy(Component& component);
    void RunComponentFrameStep();
    void RefreshFrameSteps(Scene& scene);
    void RunFrameSteps(Scene& scene);
    void DestroyQueuedObjects();
    template <class Step>
    void ForEachActiveComponent(Step step);

    // Declared first so it is destroyed last: scene objects may hold tasks to the end.
    MainThreadDispatcher _dispatcher;
    GameTime _time;
    std::shared_ptr<const IClock> _clock;
    std::shared_ptr<IRandom> _random = std::make_shared<platform::Random>();
    std::shared_ptr<ResourceStore> _resources;
    std::shared_ptr<IAudioDevice> _audio;
    std::unique_ptr<PhysicsWorld> _physics;
    std::shared_ptr<ISystem> _system;
    bool _soundMuted = false;
    bool _applicationPaused = false;
    double _physicsTime = 0; // scaled time not yet simulated
    RoutineScheduler _routines{_time};
    SceneManager _scenes{*this};
    platform::Screen _screen;
    UiSystem _ui{_scenes, _screen};
    platform::Input _input{_ui};
    // Objects and components to destroy at the end of the frame, in the order asked.
    std::vector<std::variant<std::weak_ptr<SceneObject>, std::weak_ptr<Component>>> _destroyQueue;
    IFrameBackend* _backend = nullptr;
    bool _quitRequested = false;
};

} // namespace platform
