#pragma once

#include <vector>

#include "platform/devices/IAudioDevice.h"

namespace platform::headless {

// A sound card that plays nothing but keeps true state: a voice plays from Play until its
// clip's length has passed (forever when looping), and a paused voice keeps its position.
// Clip lengths are read from the files' headers (WAV). Muted, it is still true to the state;
// suspended, its time stands still.
class HeadlessAudioDevice final : public IAudioDevice {
public:
    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, bool loop) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    double Position(int voice) const override;
    void Advance(double seconds) override;
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override;
    void SetMuted(bool muted) override { _muted = muted; }
    void SetSuspended(bool suspended) override { _suspended = suspended; }

    std::size_t OpenVoiceCount() const;
    bool Muted() const { return _muted; }
    bool Suspended() const { return _suspended; }
    // Whether a listener would hear the voice now.
    bool IsAudible(int voice) const { return IsPlaying(voice) && !_muted && !_suspended; }

private:
    struct Voice {
        bool open = false;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        double length = 0;
        double position = 0;
    };

    std::vector<Voice> _voices;
    bool _muted = false;
    bool _suspended = false;
};

// The length in seconds of a PCM WAV file, or a negative value when it is not one.
double WavLengthSeconds(const std::filesystem::path& file);

} // namespace platform::headless
