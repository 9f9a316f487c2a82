/*
 * Plays through a single device voice, opened by the first Play that has a clip and closed with
 * the source. Until then _voice is -1, and the queries answer false or zero without asking the
 * device.
 */
#include "platform/AudioSource.h"

#include "platform/devices/IAudioDevice.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace platform {

AudioSource::~AudioSource()
{
    if (_device && _voice >= 0)
        _device->CloseVoice(_voice);
}

int AudioSource::Voice()
{
    if (_voice < 0) {
        _device = GetEngine().SharedAudio();
        _voice = _device->OpenVoice();
    }
    return _voice;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    if (clip == _clip)
        return;
    // Also clears a pause, so the next Play starts the new clip instead of resuming.
    Stop();
    _clip = std::move(clip);
}

void AudioSource::Play()
{
    if (!_clip)
        return;
    // A pause implies an open voice, since Pause() returns early without one.
    if (_paused) {
        _paused = false;
        _device->Resume(_voice);
        return;
    }
    const int voice = Voice();
    _device->Play(voice, *_clip, _loop);
}

void AudioSource::Pause()
{
    if (_voice < 0 || !_device->IsPlaying(_voice))
        return;
    _paused = true;
    _device->Pause(_voice);
}

void AudioSource::Stop()
{
    _paused = false;
    if (_voice >= 0)
        _device->Stop(_voice);
}

bool AudioSource::IsPlaying() const { return _voice >= 0 && _device->IsPlaying(_voice); }

double AudioSource::Time() const { return _voice >= 0 ? _device->Position(_voice) : 0; }

} // namespace platform
