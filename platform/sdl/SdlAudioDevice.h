#pragma once

#include <vector>

#include "platform/devices/IAudioDevice.h"

namespace platform::sdl {

// The sound card through SDL2_mixer: each voice is a mixer channel, allocated as sources are
// created. The mixer has no playing position, so the device keeps one by the clock, which stands
// still while the output is suspended.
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

    std::vector<Voice> _voices;
    bool _muted = false;
    double _suspendedAt = -1; // seconds, while the output is stopped
};

} // namespace platform::sdl
