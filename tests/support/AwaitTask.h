#pragma once

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/engine/MainThreadDispatcher.h"
#include "platform/Task.h"

namespace Morvane::Tests {

// Pumps the main-thread queue, as the frame loop would, until the task completes.
template <class T>
T Await(const platform::Task<T>& task, platform::MainThreadDispatcher& dispatcher, double seconds = 20)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!task.IsCompleted()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the task did not complete in time");
        dispatcher.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return task.Result();
}

} // namespace Morvane::Tests
