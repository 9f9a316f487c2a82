#pragma once

#include <cstdint>

namespace platform {

// Game time as the frame loop sees it. Scaled time stops while the time scale is 0 (a paused
// level); unscaled time always runs.
class GameTime {
public:
    double DeltaTime() const { return _deltaTime; }
    double Time() const { return _time; }
    double UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double UnscaledTime() const { return _unscaledTime; }
    std::int64_t FrameCount() const { return _frameCount; }

    double TimeScale() const { return _timeScale; }
    void SetTimeScale(double scale) { _timeScale = scale < 0 ? 0 : scale; }

    // -1 follows the display's pace; a positive value paces frames to that rate.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int rate) { _targetFrameRate = rate; }

    // Called by the engine at the start of each frame with the real time that passed.
    void BeginFrame(double realDeltaSeconds)
    {
        ++_frameCount;
        _unscaledDeltaTime = realDeltaSeconds;
        _unscaledTime += realDeltaSeconds;
        _deltaTime = realDeltaSeconds * _timeScale;
        _time += _deltaTime;
    }

private:
    double _deltaTime = 0;
    double _time = 0;
    double _unscaledDeltaTime = 0;
    double _unscaledTime = 0;
    double _timeScale = 1;
    std::int64_t _frameCount = 0;
    int _targetFrameRate = -1;
};

} // namespace platform
