#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/Game.h"
#include "core/Services.h"
#include "platform/Engine.h"
#include "platform/HostBridge.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/RecordingSystem.h"
#include "remote/RemoteConstants.h"
#include "support/GameContent.h"
#include "support/TempFolder.h"

namespace Morvane::Tests {

// The whole game on the headless backend with the game's own content: the host's values (back
// end address and token, when given) from the desktop stand-in, a data folder of its own, and
// fingers. Runs one game at a time; a new run on the same data folder is a later start of the
// game on the same device.
class HeadlessGame {
public:
    struct Host {
        std::optional<std::string> apiUrl;
        std::optional<std::string> token;
        std::string caFile;
        // The back-end client's wait for one answer.
        double requestTimeoutSeconds = 30;
        // Pictures decoded as the desktop host decodes them (none by default: tests of logic
        // need no pixels).
        bool decodePictures = false;
    };

    explicit HeadlessGame(const std::filesystem::path& dataFolder) : _dataFolder(dataFolder) {}
    ~HeadlessGame() { Stop(); }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Starts the game as the host would.
    void Start(const Host& host)
    {
        Stop();
        std::map<std::string, std::string> values{{"GetAppVersion", "92"}};
        if (host.apiUrl)
            values["GetApiUrl"] = *host.apiUrl;
        if (host.token)
            values["GetUserToken"] = *host.token;
        platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(
            Source::Scripts::Remote::RemoteConstants::HostClass, std::move(values), [this] { ++mainScreenRequests; }));
        system = std::make_shared<platform::RecordingSystem>(_dataFolder);
        platform::EngineDevices devices = platform::headless::Devices();
        devices.system = system;
        engine = std::make_unique<platform::Engine>(std::move(devices), GameContent());
        if (host.decodePictures)
            engine->Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
        backend = std::make_unique<platform::headless::HeadlessBackend>(*engine);
        game = std::make_unique<Source::Scripts::Infrastructure::Game>(*engine, Source::Scripts::Infrastructure::GameStartSettings{
            .ExtraCaFile = host.caFile, .Preferences = nullptr, .RequestTimeoutSeconds = host.requestTimeoutSeconds});
        game->Start();
    }

    // Ends the run as the host does: the scene left, a running save given the seconds to finish
    // (a host that gives up sooner tears the engine down under it), everything gone.
    void Stop(double secondsForTheSave = 20)
    {
        if (!game)
            return;
        game->Leave();
        RunUntil([&] { return !game->IsSaving(); }, secondsForTheSave);
        game.reset();
        backend.reset();
        engine.reset();
        platform::HostBridge::Install(nullptr);
    }

    // One frame of 1/60 s; the network's answers arrive between frames.
    void Frame()
    {
        backend->RunFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Frames until the condition holds; false when it did not within the seconds of wall time.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 20)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
        }
        return true;
    }

    // The scene shown alone (no switch running), or -1.
    int ShownScene() const
    {
        const auto loaded = engine->Scenes().LoadedScenes();
        return loaded.size() == 1 ? loaded.front()->BuildIndex() : -1;
    }
    bool RunUntilShown(int buildIndex, double seconds = 20)
    {
        return RunUntil([&] { return ShownScene() == buildIndex; }, seconds);
    }

    // The object at the path of names from a root of the shown scene ("Panels/LevelsPanel").
    platform::SceneObject* Find(const std::string& path) const
    {
        platform::SceneObject* object = nullptr;
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, end - start);
            object = object ? object->FindChild(name) : engine->Scenes().ActiveScene()->FindRoot(name);
            if (!object)
                return nullptr;
            start = end + 1;
        }
        return object;
    }
    template <class T>
    T* FindComponent(const std::string& path) const
    {
        platform::SceneObject* object = Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    bool IsShown(const std::string& path) const
    {
        platform::SceneObject* object = Find(path);
        return object && object->IsActiveInHierarchy();
    }

    // A finger on the element, lifted in the next frame, and the frame after.
    void Tap(const platform::UiElement& element)
    {
        backend->Tap(element.Bounds().Center());
        Frames(3);
    }
    // Taps the button at the path; false when it is not there, not shown or not pressable.
    bool TapButton(const std::string& path)
    {
        auto* button = FindComponent<platform::Button>(path);
        if (!button || !button->Owner().IsActiveInHierarchy() || !button->Interactable())
            return false;
        Tap(*button);
        return true;
    }

    static Source::Scripts::Infrastructure::Services& Container() { return Source::Scripts::Infrastructure::Services::Container(); }

    std::shared_ptr<platform::RecordingSystem> system;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::headless::HeadlessBackend> backend;
    std::unique_ptr<Source::Scripts::Infrastructure::Game> game;
    // How often the game asked the host for its main screen (the way out of the game).
    int mainScreenRequests = 0;

private:
    std::filesystem::path _dataFolder;
};

} // namespace Morvane::Tests
