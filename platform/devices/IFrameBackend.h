#pragma once

namespace platform {

// What a device gives the frame loop: input before the frame, a picture after it.
class IFrameBackend {
public:
    virtual ~IFrameBackend() = default;
    virtual void PollInput() = 0;
    virtual void Render() = 0;
};

} // namespace platform
