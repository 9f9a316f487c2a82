#pragma once

#include <memory>
#include <string>

namespace platform {

class AudioClipData;

// A sound or a track, as loaded from content. The backend that plays it keeps its own decoded
// form next to the clip.
class AudioClip {
public:
    AudioClip(std::string name, double lengthSeconds, std::shared_ptr<AudioClipData> data = nullptr)
        : _name(std::move(name)), _lengthSeconds(lengthSeconds), _data(std::move(data))
    {
    }

    const std::string& Name() const { return _name; }
    double LengthSeconds() const { return _lengthSeconds; }
    const std::shared_ptr<AudioClipData>& Data() const { return _data; }

private:
    std::string _name;
    double _lengthSeconds;
    std::shared_ptr<AudioClipData> _data;
};

} // namespace platform
