#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/engine/FramePacer.h"

using platform::FramePacer;
using namespace std::chrono_literals;

namespace {

// Time that moves only when the test says, or when the pacer sleeps.
struct FakeTime {
    FramePacer::Clock::time_point now{};
    std::vector<FramePacer::Clock::duration> sleeps;

    FramePacer::TimeSource Source()
    {
        return {[this] { return now; },
            [this](FramePacer::Clock::time_point due) {
                sleeps.push_back(due - now);
                now = due;
            }};
    }
};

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
