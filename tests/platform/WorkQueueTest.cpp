// Work run beside the frames: in order, off the main thread, its results and errors handed back
// on the main thread, and nothing queued dropped when the queue or the dispatcher goes first.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/WorkQueue.h"
#include "support/AwaitTask.h"

namespace {

using Morvane::Tests::Await;

TEST(WorkQueueTest, JobsRunInOrderOffTheMainThreadAndHandBackTheirResultsAndErrors)
{
    platform::MainThreadDispatcher dispatcher;
    platform::WorkQueue queue;
    const auto mainThread = std::this_thread::get_id();
    auto order = std::make_shared<std::vector<int>>();
    std::vector<platform::Task<int>> tasks;
    for (int i = 0; i < 5; ++i)
        tasks.push_back(queue.Run([i, order, mainThread] {
            if (std::this_thread::get_id() == mainThread)
                throw std::logic_error("ran on the main thread");
            order->push_back(i);
            return i * 10;
        }));
    auto failing = queue.Run([]() -> std::string { throw std::runtime_error("the disk is full"); });
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Await(tasks[static_cast<std::size_t>(i)], dispatcher), i * 10);
    EXPECT_EQ(*order, (std::vector<int>{0, 1, 2, 3, 4}));
    try {
        Await(failing, dispatcher);
        ADD_FAILURE() << "the job's error reaches whoever awaits it";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the disk is full");
    }
    // A task seen completed is no job on its way any more.
    EXPECT_EQ(queue.Pending(), 0u);
}

// A save on its way is never cut off: destroying the queue, or the main thread's dispatcher
// going away before it, runs every queued job to its end (and frees the awaiting frames on the
// main thread, so nothing leaks).
TEST(WorkQueueTest, QueuedJobsRunToTheirEndWhoeverGoesFirst)
{
    for (const bool dispatcherFirst : {false, true}) {
        SCOPED_TRACE(dispatcherFirst ? "the dispatcher goes first" : "the queue goes first");
        auto ran = std::make_shared<std::atomic<int>>(0);
        auto dispatcher = std::make_unique<platform::MainThreadDispatcher>();
        auto queue = std::make_unique<platform::WorkQueue>();
        auto awaiting = [](platform::Task<void> job) -> platform::Task<void> { co_await job; };
        std::vector<platform::Task<void>> waits;
        for (int i = 0; i < 20; ++i) {
            auto job = queue->Run([ran] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++*ran;
            });
            waits.push_back(awaiting(std::move(job)));
        }
        if (dispatcherFirst) {
            dispatcher.reset();
            EXPECT_EQ(ran->load(), 20) << "the dispatcher's end waited for them";
            queue.reset();
        } else {
            queue.reset();
            EXPECT_EQ(ran->load(), 20) << "the queue's end waited for them";
            dispatcher.reset();
        }
    }
}

} // namespace
