#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessDevices.h"
#include "platform/Engine.h"
#include "platform/headless/LogCapture.h"
#include "platform/SceneObject.h"

using namespace platform;

namespace {

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest()
    {
        engine.Scenes().Register(0, "Test", [](Scene&) {});
        engine.Scenes().LoadScene(0);
    }

    void Frames(int count, double delta = 0.25)
    {
        for (int i = 0; i < count; ++i)
            engine.Frame(delta);
    }

    std::vector<std::string> trace; // outlives the engine, which tells components it is closing
    Engine engine{headless::Devices()};
};

Routine Timed(std::vector<std::string>& trace, const GameTime& time, double seconds)
{
    trace.push_back("start");
    co_await WaitForSeconds{seconds};
    trace.push_back("after " + std::to_string(time.Time()));
}

} // namespace

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenResumesWhenGameTimeHasPassed)
{
    SceneObject& runner = engine.CreateObject("Runner");
    runner.StartRoutine(Timed(trace, engine.Time(), 1.0));
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
    Frames(3);
    EXPECT_EQ(trace.size(), 1u);
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "after 1.000000"}));
}

TEST_F(RoutineTest, NextFrameNeverResumesInTheFrameItWasAskedIn)
{
    SceneObject& runner = engine.CreateObject("Runner");
    auto routine = [](std::vector<std::string>& trace, const GameTime& time) -> Routine {
        trace.push_back("frame " + std::to_string(time.FrameCount()));
        co_await NextFrame{};
        trace.push_back("frame " + std::to_string(time.FrameCount()));
        co_await NextFrame{};
        trace.push_back("frame " + std::to_string(time.FrameCount()));
    };
    runner.StartRoutine(routine(trace, engine.Time()));
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"frame 0", "frame 1", "frame 2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFrameStepsOfTheSameFrame)
{
    struct Stepper : Component {
        std::vector<std::string>* trace;
        void OnFrame() override { trace->push_back("step"); }
    };
    SceneObject& runner = engine.CreateObject("Runner");
    runner.AddComponent<Stepper>().trace = &trace;
    auto routine = [](std::vector<std::string>& trace) -> Routine {
        co_await NextFrame{};
        trace.push_back("routine");
        co_await EndOfFrame{};
        trace.push_back("end of frame");
        co_await EndOfFrame{};
        trace.push_back("end of next frame");
    };
    runner.StartRoutine(routine(trace));
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"step", "routine", "end of frame", "step", "end of next frame"}));
}

TEST_F(RoutineTest, WaitUntilChecksItsConditionEachFrame)
{
    SceneObject& runner = engine.CreateObject("Runner");
    bool ready = false;
    auto routine = [](std::vector<std::string>& trace, bool& ready) -> Routine {
        co_await WaitUntil{[&] { return ready; }};
        trace.push_back("ready");
    };
    runner.StartRoutine(routine(trace, ready));
    Frames(5);
    EXPECT_TRUE(trace.empty());
    ready = true;
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"ready"}));
}

TEST_F(RoutineTest, ScaledWaitsStopWithTheTimeScaleAndRealtimeWaitsDoNot)
{
    SceneObject& runner = engine.CreateObject("Runner");
    auto scaled = [](std::vector<std::string>& trace) -> Routine {
        co_await WaitForSeconds{0.5};
        trace.push_back("scaled");
    };
    auto realtime = [](std::vector<std::string>& trace) -> Routine {
        co_await WaitForSecondsRealtime{0.5};
        trace.push_back("realtime");
    };
    runner.StartRoutine(scaled(trace));
    runner.StartRoutine(realtime(trace));
    engine.Time().SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"realtime"}));
    engine.Time().SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"realtime", "scaled"}));
}

TEST_F(RoutineTest, StopsByHandleAndWithItsObject)
{
    SceneObject& first = engine.CreateObject("First");
    SceneObject& second = engine.CreateObject("Second");
    auto forever = [](std::vector<std::string>& trace, std::string name) -> Routine {
        for (;;) {
            co_await NextFrame{};
            trace.push_back(name);
        }
    };
    const RoutineHandle stopped = first.StartRoutine(forever(trace, "first"));
    second.StartRoutine(forever(trace, "second"));
    Frames(1);
    first.StopRoutine(stopped);
    second.Destroy(); // takes effect at the end of the frame: this frame still runs it
    Frames(1);
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_FALSE(engine.Routines().IsRunning(stopped));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, AnEscapedErrorIsLoggedAndTheOtherRoutinesGoOn)
{
    LogCapture log;
    SceneObject& runner = engine.CreateObject("Runner");
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    };
    auto healthy = [](std::vector<std::string>& trace) -> Routine {
        co_await NextFrame{};
        co_await NextFrame{};
        trace.push_back("healthy");
    };
    runner.StartRoutine(failing());
    runner.StartRoutine(healthy(trace));
    Frames(2);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Unhandled exception: routine broke"}));
    EXPECT_EQ(trace, (std::vector<std::string>{"healthy"}));
}
