#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// One worker thread that decodes pictures, in the order they are asked for, so that a scene's
// big pictures never hold up a frame. Work still queued when the loader goes is dropped; the
// picture being decoded then is finished first.
class PictureLoader {
public:
    PictureLoader();
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Any thread.
    void Post(std::function<void()> work);

private:
    void Run(const std::stop_token& stop);

    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::deque<std::function<void()>> _queue;
    std::jthread _worker; // last: it starts once the rest is ready, and stops first
};

} // namespace platform
