#pragma once

#include <vector>

#include "platform/devices/IAudioDevice.h"

struct _Mix_Music;

namespace platform::sdl {

// The sound card through SDL2_mixer: each voice is a mixer channel, allocated as sources are
// created. Long tracks (the music) are streamed from their files rather than decoded whole; the
// mixer streams one at a time, so a voice that starts one silences the voice that had it. The
// mixer has no playing position, so the device keeps one by the clock, which stands still while
// the output is suspended.
class SdlAudioDevice final : public IAudioDevice {
public:
    // Opens the audio output; throws std::runtime_error when there is none.
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, bool loop) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    double Position(int voice) const override;
    std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) override;
    void SetMuted(bool muted) override;
    void SetSuspended(bool suspended) override;

    int AllocatedChannels() const;

private:
    struct Voice {
        bool open = false;
        double length = 0;
        bool loop = false;
        double startedAt = 0; // seconds, shifted forward by the time spent paused
        double pausedAt = -1;
    };
    double Now() const;
    int Volume() const;
    void PlayStream(int voice, _Mix_Music& track, bool loop);
    // Stops the stream if the voice has it.
    void StopStream(int voice);
    // The mixer plays the voice (paused or not).
    bool Sounding(int voice) const;

    std::vector<Voice> _voices;
    bool _muted = false;
    double _suspendedAt = -1; // seconds, while the output is stopped
    int _streamingVoice = -1; // the voice whose track the mixer streams, if any
};

} // namespace platform::sdl
