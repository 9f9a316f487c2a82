#pragma once

#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"

namespace platform::headless {

// The device of tests and simulations: no window, no picture, and fingers and keys that do
// what the script says. A tap touches in the next frame and lifts in the frame after.
class HeadlessBackend final : public IFrameBackend {
public:
    explicit HeadlessBackend(Engine& engine) : _engine(engine) { _engine.SetBackend(this); }
    ~HeadlessBackend() override { _engine.SetBackend(nullptr); }
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // A touch at a point of the reference canvas.
    void Tap(Vector2 position, int fingerId = 0) { _pending.push_back({fingerId, TouchPhase::Began, position}); }
    // A key pressed in the next frame.
    void Press(Key key) { _pendingKeys.push_back(key); }

    void PollInput() override
    {
        std::vector<Touch> touches;
        for (Touch lifted : _down) {
            lifted.phase = TouchPhase::Ended;
            touches.push_back(lifted);
        }
        _down = std::move(_pending);
        _pending.clear();
        touches.insert(touches.end(), _down.begin(), _down.end());
        _engine.Input().SetTouches(std::move(touches));
        _engine.Input().SetPressedKeys(std::exchange(_pendingKeys, {}));
    }

    void Render() override {}

    // Runs frames of a fixed length.
    void RunFrames(int count, double seconds = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i)
            _engine.Frame(seconds);
    }

private:
    Engine& _engine;
    std::vector<Touch> _pending;
    std::vector<Touch> _down;
    std::vector<Key> _pendingKeys;
};

} // namespace platform::headless
