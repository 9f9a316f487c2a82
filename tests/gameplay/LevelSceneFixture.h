#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/ManualClock.h"
#include "support/GameContent.h"
#include "support/LevelRun.h"
#include "support/TempFolder.h"

namespace Morvane::Tests {

// The level scene as the game opens it, on the headless backend and the game's own content:
// start-up's services, then the scene loaded by its build index next to the start-up scene and
// laid out by the game's layout, whose boot object assembles the level.
class LevelSceneFixture : public ::testing::Test {
protected:
    // Start() registers the run's services; tests first change what they need of the progress.
    void Start() { run.Start(progress); }
    // Opens the level and runs the frame that builds the scene (its first frame).
    void Open(const std::string& levelId) { Open(LevelRun::HandOver(levelId)); }
    void Open(std::shared_ptr<Source::Scripts::Services::MainSceneData> data)
    {
        run.OpenLevel(std::move(data));
        Frames(1);
    }
    // Leaves the level as a scene switch does, and runs the frames that unload it.
    void Leave()
    {
        run.LeaveLevel();
        Frames(2);
    }

    // A new run from the start-up scene: the container emptied, the other scenes unloaded.
    void StartOver()
    {
        Source::Scripts::Infrastructure::Services::Container().Clear();
        for (platform::Scene* scene : engine.Scenes().LoadedScenes())
            engine.Scenes().UnloadSceneAsync(scene->BuildIndex());
        engine.Scenes().LoadSceneAsync(LevelRun::InitScene);
        Frames(1);
    }

    void Frames(int count) { backend.RunFrames(count); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Frames until the level's save has written the device's file, which happens beside them: at
    // most 30 s of real time, for a busy machine's disk may take seconds to flush it.
    void WaitForTheSave()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (run.saveLoad->IsSaving() && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // A tap in the middle of the playfield, and the frame that reads it.
    void Tap()
    {
        backend.Tap({960, 600});
        Frames(1);
    }
    // A finger on the element, and the frames in which it presses and lifts.
    void Press(const platform::UiElement& element)
    {
        backend.Tap(element.Bounds().Center());
        Frames(2);
    }
    // Frames until the condition holds, at most the seconds given; false when it never did.
    bool RunUntil(const std::function<bool()>& condition, double seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (condition())
                return true;
            Frames(1);
        }
        return condition();
    }

    platform::SceneObject& PlayerObject() const { return run.Player()->Owner(); }

    TempFolder dataFolder;
    std::shared_ptr<platform::headless::ManualClock> clock = std::make_shared<platform::headless::ManualClock>();
    platform::Engine engine{platform::headless::Devices(), GameContent()};
    platform::headless::HeadlessBackend backend{engine};
    LevelRun run{engine, dataFolder.Path(), clock};
    std::shared_ptr<Source::Scripts::Progress::PlayerProgressData> progress
        = Source::Scripts::Progress::PlayerProgressData::New("player-1", "0000", "Игрок");
};

} // namespace Morvane::Tests
