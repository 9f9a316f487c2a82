#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/engine/FramePacer.h"

using platform::FramePacer;
using namespace std::chrono_literals;

namespace {

// Time that moves only when the test says, or when the pacer sleeps; a sleep ends late by the
// overshoot, as a real one does by a scheduler's tick.
struct FakeTime {
    FramePacer::Clock::time_point now{};
    FramePacer::Clock::duration overshoot{};
    std::vector<FramePacer::Clock::duration> sleeps;

    FramePacer::TimeSource Source()
    {
        return {[this] { return now; },
            [this](FramePacer::Clock::time_point due) {
                sleeps.push_back(due - now);
                now = due + overshoot;
            }};
    }
};

double Seconds(FramePacer::Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

} // namespace

// Each frame waits out what is left of its share of a second at the rate asked now; a frame that
// took longer, or no rate, waits for nothing.
TEST(FramePacerTest, AFrameWaitsForWhatIsLeftOfItsShareAtTheRateAskedNow)
{
    FakeTime time;
    FramePacer pacer(time.Source());
    const struct {
        int rate;
        std::chrono::milliseconds work;
        std::chrono::milliseconds expectedSleep;
        double expectedFrameSeconds;
    } frames[] = {
        {20, 10ms, 40ms, 0.050},
        {20, 0ms, 50ms, 0.050},
        {50, 5ms, 15ms, 0.020},
        {50, 35ms, 0ms, 0.035},  // too late already
        {-1, 7ms, 0ms, 0.007},   // follows the display: no wait of its own
    };
    for (const auto& frame : frames) {
        time.sleeps.clear();
        time.now += frame.work;
        EXPECT_NEAR(pacer.WaitForNextFrame(frame.rate), frame.expectedFrameSeconds, 1e-9) << frame.rate;
        const auto slept = time.sleeps.empty() ? FramePacer::Clock::duration{} : time.sleeps.front();
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(slept), frame.expectedSleep) << frame.rate;
    }
}

// Every sleep ending late must not slow the rate: the deadlines stay a frame apart, and the next
// sleep is shorter by what the previous one overshot.
TEST(FramePacerTest, SleepsThatOvershootKeepTheRate)
{
    for (const auto overshoot : {0us, 300us, 1300us, 5us}) {
        FakeTime time;
        time.overshoot = overshoot;
        FramePacer pacer(time.Source());
        const auto start = time.now;
        double counted = 0;
        for (int frame = 0; frame < 600; ++frame) {
            time.now += 2ms; // the frame's own work
            counted += pacer.WaitForNextFrame(60);
        }
        // Ten seconds of frames at 60 a second, give or take the last sleep's overshoot.
        EXPECT_NEAR(Seconds(time.now - start), 10.0, Seconds(overshoot) + 1e-6) << overshoot.count();
        EXPECT_NEAR(counted, Seconds(time.now - start), 1e-6) << "the frames count the time that passed";
    }
}

// A frame late by less than a frame is made up by the next one; after a stall of several frames
// the schedule starts again from its end, one frame at a time, instead of a burst of frames that
// do not wait.
TEST(FramePacerTest, ALateFrameIsMadeUpOnceAndAStallIsNotRunInABurst)
{
    FakeTime time;
    FramePacer pacer(time.Source());
    const struct {
        std::chrono::microseconds work;
        std::chrono::microseconds expectedSleep;
        const char* what;
    } frames[] = {
        {5000us, 15000us, "on time"},
        {25000us, 0us, "late by 5 ms"},
        {0us, 15000us, "the next frame makes up the 5 ms"},
        {30000us, 0us, "late by 10 ms"},
        {2000us, 8000us, "made up again"},
        {100000us, 0us, "a stall of five frames"},
        {0us, 20000us, "a whole frame after the stall"},
        {0us, 20000us, "and the next"},
        {39000us, 0us, "late by 19 ms, still within a frame"},
        {0us, 1000us, "made up by a short wait"},
        {40000us, 0us, "late by a whole frame: a stall"},
        {0us, 20000us, "a whole frame after it"},
    };
    for (const auto& frame : frames) {
        time.sleeps.clear();
        time.now += frame.work;
        (void)pacer.WaitForNextFrame(50);
        const auto slept = time.sleeps.empty() ? FramePacer::Clock::duration{} : time.sleeps.front();
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(slept), frame.expectedSleep) << frame.what;
    }
}
