/*
 * Drives coroutine routines frame by frame and checks when each kind of wait resumes, what stops a
 * routine, and when its locals are freed. Routines are started on scene objects and write into a
 * shared trace, which the tests compare with the exact expected order. Time moves only through the
 * frames a test runs, so the results do not depend on the real clock. Several tests end by
 * checking that the engine counts no routine any more, which shows that stopped and finished ones
 * are dropped.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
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

    // The default step of 0.25 is exact in binary, so four frames add up to exactly 1 second and
    // waits end on a predictable frame.
    void Frames(int count, double delta = 0.25)
    {
        for (int i = 0; i < count; ++i)
            engine.Frame(delta);
    }

    std::vector<std::string> trace; // outlives the engine, which tells components it is closing
    Engine engine{headless::Devices()};
};

// Both references are kept in the suspended coroutine, so the trace and the clock must outlive it.
// The fixture owns both.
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
    // Three frames make 0.75 seconds, short of the 1 second asked for; the fourth reaches it.
    Frames(3);
    EXPECT_EQ(trace.size(), 1u);
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "after 1.000000"}));
}

// The frame count is written on both sides of each wait. A wait that resumed within its own frame
// would write the same number twice.
TEST_F(RoutineTest, NextFrameNeverResumesInTheFrameItWasAskedIn)
{
    SceneObject& runner = engine.CreateObject("Runner");
    // What the routine needs comes in as parameters, not captures: parameters are kept in the
    // coroutine's own frame, while captures stay in the lambda object, which the coroutine does
    // not keep alive.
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
    // Must be set before the first frame, as OnFrame uses the pointer unchecked.
    runner.AddComponent<Stepper>().trace = &trace;
    auto routine = [](std::vector<std::string>& trace) -> Routine {
        co_await NextFrame{};
        trace.push_back("routine");
        co_await EndOfFrame{};
        trace.push_back("end of frame");
        // Asked for while the end of a frame is being handled, this waits for the end of the
        // following frame, after that frame's step.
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
        // The condition refers to the test's own flag, so setting it outside the routine is seen
        // at the next check.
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
    // Both waits have begun by now, so this also shows that a change of scale reaches waits
    // already under way.
    engine.Time().SetTimeScale(0);
    // Four frames are 1 second of real time, enough for the realtime wait of 0.5, while scaled
    // time stands at 0.
    Frames(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"realtime"}));
    engine.Time().SetTimeScale(1);
    // The scaled wait still needs its whole 0.5 seconds, which is two frames at scale 1.
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"realtime", "scaled"}));
}

// Two endless routines are ended in different ways: the first at once by its handle, between
// frames, the second along with its object. The first therefore leaves one entry and the second
// two.
TEST_F(RoutineTest, StopsByHandleAndWithItsObject)
{
    SceneObject& first = engine.CreateObject("First");
    SceneObject& second = engine.CreateObject("Second");
    // The name is taken by value, so the copy lives in the coroutine for as long as it runs.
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
        // Two waits carry this routine into the frame after the other one threw, so finishing
        // proves that the error did not end the running of routines.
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

TEST_F(RoutineTest, EveryAwaitableTakesCapturesTooLargeForTheSmallBuffer)
{
    // A condition whose captures do not fit in std::function's own buffer lives on the heap:
    // the wait written inline inside co_await must free it exactly once.
    SceneObject& runner = engine.CreateObject("Runner");
    // 256 bytes are far more than std::function stores inline, which forces the heap allocation
    // this test is about.
    std::array<char, 256> bytes{};
    bytes.fill('b');
    auto routine = [](std::vector<std::string>& trace, std::array<char, 256> bytes, std::string first,
                       std::string second) -> Routine {
        co_await NextFrame{};
        co_await WaitForSeconds{0.25};
        co_await WaitForSecondsRealtime{0.25};
        co_await EndOfFrame{};
        int checks = 0;
        // The first check fails on the count alone. On the second, the last byte is compared: 'f'
        // is 102, and 102 - 4 is 98, the 'b' the array was filled with, so a damaged capture would
        // keep the wait from ending. The references are good across the wait because they point
        // into the suspended coroutine.
        co_await WaitUntil{[bytes, &first, &checks] { return ++checks == 2 && bytes[255] == first[0] - 4; }};
        // Strings copied into the condition: named first, as GCC 12 also frees such a lambda
        // twice when it is written inside co_await.
        auto copied = [bytes, first, second] { return bytes[0] == 'b' && first.size() == 40 && second.size() == 50; };
        // Passed as a named lambda, then below as a const std::function, so copying into the wait
        // is covered as well as building it in place.
        co_await WaitUntil(copied);
        const std::function<bool()> wrapped(copied);
        co_await WaitUntil(wrapped);
        // Gives "fsb after 2": the first letters of both strings, a byte from the middle of the
        // array, and the number of checks made.
        trace.push_back(first.substr(0, 1) + second.substr(0, 1) + bytes[128] + " after " + std::to_string(checks));
    };
    runner.StartRoutine(routine(trace, bytes, std::string(40, 'f'), std::string(50, 's')));
    Frames(8);
    EXPECT_EQ(trace, (std::vector<std::string>{"fsb after 2"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineOfADestroyedObjectStopsEvenWhileTheObjectIsStillHeld)
{
    SceneObject& runner = engine.CreateObject("Runner");
    // Keeps the object's memory alive after Destroy, so the routine has to stop because of the
    // destruction and not because the object was freed.
    std::shared_ptr<SceneObject> held = runner.shared_from_this(); // say, by a task across a wait
    auto forever = [](std::vector<std::string>& trace) -> Routine {
        for (;;) {
            co_await NextFrame{};
            trace.push_back("step");
        }
    };
    runner.StartRoutine(forever(trace));
    Frames(1);
    runner.Destroy();
    Frames(1); // the frame it is destroyed in still runs it
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"step", "step"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
    EXPECT_FALSE(held->StartRoutine(forever(trace)).IsValid()) << "a destroyed object starts no routine";
    // The routine would write only after its first wait, so a frame has to pass to show that it
    // was not started.
    Frames(1);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(RoutineTest, ARoutineIsFreedInItsObjectsTearDownWhileTheObjectIsWhole)
{
    // A routine's local whose destructor reaches the owner: it must run before the owner is freed,
    // whether the object is destroyed or its scene unloaded.
    struct TouchesOwner {
        SceneObject& owner;
        std::vector<std::string>& trace;
        // Runs when the suspended coroutine is freed, and reads the owner's name, so the owner
        // must still be whole at that moment.
        ~TouchesOwner() { trace.push_back("freed beside " + owner.Name()); }
    };
    auto waiting = [](SceneObject& owner, std::vector<std::string>& trace) -> Routine {
        TouchesOwner local{owner, trace};
        // The few frames run here come to under a second, so the wait never ends by itself and the
        // local is freed only by the tear-down.
        for (;;)
            co_await WaitForSeconds{100};
    };
    SceneObject& destroyed = engine.CreateObject("Destroyed");
    // The child is created before the argument looks it up: since C++17 the object expression of a
    // call is evaluated before its arguments.
    destroyed.CreateChild("Child").StartRoutine(waiting(*destroyed.FindChild("Child"), trace));
    destroyed.StartRoutine(waiting(destroyed, trace));
    SceneObject& unloaded = engine.CreateObject("Unloaded");
    unloaded.StartRoutine(waiting(unloaded, trace));
    Frames(1);
    destroyed.Destroy();
    Frames(1);
    // The child's routine is freed before its parent's, and the object that was not destroyed has
    // written nothing yet.
    EXPECT_EQ(trace, (std::vector<std::string>{"freed beside Child", "freed beside Destroyed"}));
    // The unload is asked for here and has taken effect once the next frame is over.
    engine.Scenes().UnloadSceneAsync(0);
    Frames(1);
    EXPECT_EQ(trace.back(), "freed beside Unloaded");
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

// Four frames are run but one error is expected: a condition that threw must not be checked again
// on later frames.
TEST_F(RoutineTest, AConditionThatThrowsStopsItsRoutineAtTheFirstError)
{
    LogCapture log;
    SceneObject& runner = engine.CreateObject("Runner");
    auto routine = [](std::vector<std::string>& trace) -> Routine {
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("condition broke"); }};
        trace.push_back("went on");
    };
    runner.StartRoutine(routine(trace));
    Frames(4);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Unhandled exception: condition broke"}));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

// A routine moved into a start is spent: starting what is left is refused, not run on nothing.
TEST_F(RoutineTest, AMovedFromRoutineCannotBeStarted)
{
    SceneObject& runner = engine.CreateObject("Runner");
    Routine routine = Timed(trace, engine.Time(), 1.0);
    runner.StartRoutine(std::move(routine));
    EXPECT_THROW(runner.StartRoutine(std::move(routine)), std::invalid_argument);
    // 1.25 seconds, past the 1 second wait, so the trace holds the start and the end of a single
    // run.
    Frames(5);
    EXPECT_EQ(trace.size(), 2u) << "the routine that was started ran once, to its end";
}
