#pragma once

#include <memory>

#include "platform/AudioClip.h"
#include "platform/Component.h"

namespace platform {

class IAudioDevice;

// Plays one clip at a time on its object, through its own voice of the audio device.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // A different clip stops what is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    // Applies from the next Play.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Plays the clip from its start, or, when paused, continues where it was paused.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }
    double Time() const;

private:
    int Voice();

    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    bool _paused = false;
    std::shared_ptr<IAudioDevice> _device;
    int _voice = -1;
};

} // namespace platform
