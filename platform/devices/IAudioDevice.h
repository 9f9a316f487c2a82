#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/AudioClip.h"

namespace platform {

// The sound card as the engine sees it: a set of voices, one per audio source, each playing one
// clip at a time (on SDL_mixer a voice is a mixer channel, and opening one allocates a channel).
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    virtual int OpenVoice() = 0;
    virtual void CloseVoice(int voice) = 0;

    // Starts the clip from its beginning; a looping clip plays until stopped.
    virtual void Play(int voice, const AudioClip& clip, bool loop) = 0;
    // Pausing keeps the position; resuming continues from it.
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    // Playing and not paused.
    virtual bool IsPlaying(int voice) const = 0;
    // Seconds into the clip.
    virtual double Position(int voice) const = 0;

    // The time that passed since the last frame, for devices that keep time themselves.
    virtual void Advance(double /*seconds*/) {}

    // Silences every voice, open now or later, while they go on playing unheard (the player's
    // sound switch).
    virtual void SetMuted(bool muted) = 0;
    // Stops all output while the application is away, and goes on from the same places when
    // it returns. The voices keep their state: one playing still reads as playing.
    virtual void SetSuspended(bool suspended) = 0;

    // Reads a clip file; null when it cannot be read.
    virtual std::shared_ptr<AudioClip> LoadClip(const std::filesystem::path& file, const std::string& name) = 0;
};

} // namespace platform
