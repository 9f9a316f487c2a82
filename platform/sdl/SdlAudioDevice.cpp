#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <stdexcept>

namespace platform {

// The decoded samples of a clip, freed with it.
class AudioClipData {
public:
    explicit AudioClipData(Mix_Chunk* samples) : chunk(samples) {}
    ~AudioClipData() { Mix_FreeChunk(chunk); }
    AudioClipData(const AudioClipData&) = delete;
    AudioClipData& operator=(const AudioClipData&) = delete;
    Mix_Chunk* chunk;
};

} // namespace platform

namespace platform::sdl {

SdlAudioDevice::SdlAudioDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("No sound: ") + SDL_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error(std::string("No sound: ") + Mix_GetError());
    }
    Mix_AllocateChannels(0);
}

SdlAudioDevice::~SdlAudioDevice()
{
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioDevice::Now() const
{
    return _suspendedAt >= 0 ? _suspendedAt : static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

int SdlAudioDevice::Volume() const { return _muted ? 0 : MIX_MAX_VOLUME; }

void SdlAudioDevice::SetMuted(bool muted)
{
    _muted = muted;
    Mix_Volume(-1, Volume());
}

void SdlAudioDevice::SetSuspended(bool suspended)
{
    if (suspended == (_suspendedAt >= 0))
        return;
    if (suspended) {
        _suspendedAt = Now();
        Mix_Pause(-1);
        return;
    }
    // The time away is no time of the clips': every voice's start (and pause) moves by it.
    const double away = static_cast<double>(SDL_GetTicks64()) / 1000.0 - _suspendedAt;
    _suspendedAt = -1;
    // Voices the game paused itself stay paused.
    for (std::size_t i = 0; i < _voices.size(); ++i) {
        Voice& voice = _voices[i];
        voice.startedAt += away;
        if (voice.pausedAt >= 0)
            voice.pausedAt += away;
        else if (voice.open)
            Mix_Resume(static_cast<int>(i));
    }
}

int SdlAudioDevice::OpenVoice()
{
    // A closed voice's channel is taken again before the mixer grows.
    for (std::size_t i = 0; i < _voices.size(); ++i)
        if (!_voices[i].open) {
            _voices[i] = Voice{true};
            return static_cast<int>(i);
        }
    _voices.push_back(Voice{true});
    const int voice = static_cast<int>(_voices.size()) - 1;
    Mix_AllocateChannels(voice + 1);
    // A channel the mixer adds starts at full volume.
    Mix_Volume(voice, Volume());
    return voice;
}

void SdlAudioDevice::CloseVoice(int voice)
{
    Mix_HaltChannel(voice);
    _voices.at(static_cast<std::size_t>(voice)) = Voice{};
}

void SdlAudioDevice::Play(int voice, const AudioClip& clip, bool loop)
{
    Voice& v = _voices.at(static_cast<std::size_t>(voice));
    v.length = clip.LengthSeconds();
    v.loop = loop;
    v.startedAt = Now();
    v.pausedAt = -1;
    if (!clip.Data())
        return;
    if (_suspendedAt < 0) {
        Mix_PlayChannel(voice, clip.Data()->chunk, loop ? -1 : 0);
        return;
    }
    // Started while the output is stopped: the mixer may run between the start and the pause,
    // so the channel is silent until it is paused.
    Mix_Volume(voice, 0);
    if (Mix_PlayChannel(voice, clip.Data()->chunk, loop ? -1 : 0) >= 0)
        Mix_Pause(voice);
    Mix_Volume(voice, Volume());
}

void SdlAudioDevice::Pause(int voice)
{
    Voice& v = _voices.at(static_cast<std::size_t>(voice));
    if (v.pausedAt < 0)
        v.pausedAt = Now();
    Mix_Pause(voice);
}

void SdlAudioDevice::Resume(int voice)
{
    Voice& v = _voices.at(static_cast<std::size_t>(voice));
    if (v.pausedAt >= 0) {
        v.startedAt += Now() - v.pausedAt;
        v.pausedAt = -1;
    }
    if (_suspendedAt < 0)
        Mix_Resume(voice);
}

void SdlAudioDevice::Stop(int voice)
{
    Mix_HaltChannel(voice);
    _voices.at(static_cast<std::size_t>(voice)).pausedAt = -1;
}

// The mixer's own pause also stands for a suspended output: the game's pause is the voice's.
bool SdlAudioDevice::IsPlaying(int voice) const { return Mix_Playing(voice) != 0 && _voices.at(static_cast<std::size_t>(voice)).pausedAt < 0; }

double SdlAudioDevice::Position(int voice) const
{
    const Voice& v = _voices.at(static_cast<std::size_t>(voice));
    if (!Mix_Playing(voice))
        return 0;
    const double played = (v.pausedAt >= 0 ? v.pausedAt : Now()) - v.startedAt;
    return v.loop && v.length > 0 ? std::fmod(played, v.length) : played;
}

std::shared_ptr<AudioClip> SdlAudioDevice::LoadClip(const std::filesystem::path& file, const std::string& name)
{
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk)
        return nullptr;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return std::make_shared<AudioClip>(name, chunk->alen / bytesPerSecond, std::make_shared<AudioClipData>(chunk));
}

int SdlAudioDevice::AllocatedChannels() const { return Mix_AllocateChannels(-1); }

} // namespace platform::sdl
