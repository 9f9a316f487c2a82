#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace platform {

// A clip as the mixer plays it, freed with it: a short sound's decoded samples, or a long
// track streamed from its file.
class AudioClipData {
public:
    explicit AudioClipData(Mix_Chunk* samples) : chunk(samples) {}
    explicit AudioClipData(Mix_Music* track) : music(track) {}
    ~AudioClipData()
    {
        if (chunk)
            Mix_FreeChunk(chunk);
        if (music)
            Mix_FreeMusic(music);
    }
    AudioClipData(const AudioClipData&) = delete;
    AudioClipData& operator=(const AudioClipData&) = delete;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
};

} // namespace platform

namespace platform::sdl {
namespace {

// Files larger than this are streamed: the mixer's decoded form of a track of half a minute
// holds tens of megabytes (its conversion buffer is kept whole), a stream a few kilobytes.
constexpr std::uintmax_t StreamedAboveBytes = 256 * 1024;

} // namespace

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
    Mix_HaltMusic();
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
    Mix_VolumeMusic(Volume());
}

void SdlAudioDevice::SetSuspended(bool suspended)
{
    if (suspended == (_suspendedAt >= 0))
        return;
    if (suspended) {
        _suspendedAt = Now();
        Mix_Pause(-1);
        Mix_PauseMusic();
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
        else if (voice.open && static_cast<int>(i) == _streamingVoice)
            Mix_ResumeMusic();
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
    StopStream(voice);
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
    if (clip.Data()->music) {
        PlayStream(voice, *clip.Data()->music, loop);
        return;
    }
    StopStream(voice);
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

void SdlAudioDevice::PlayStream(int voice, Mix_Music& track, bool loop)
{
    // The mixer streams one track at a time: a voice that starts another takes the stream over,
    // and the voice that had it falls silent.
    Mix_HaltChannel(voice);
    _streamingVoice = voice;
    // Started while the output is stopped: silent until it is paused, as a sound is.
    Mix_VolumeMusic(_suspendedAt < 0 ? Volume() : 0);
    if (Mix_PlayMusic(&track, loop ? -1 : 1) == 0 && _suspendedAt >= 0)
        Mix_PauseMusic();
    Mix_VolumeMusic(Volume());
}

void SdlAudioDevice::StopStream(int voice)
{
    if (voice != _streamingVoice)
        return;
    Mix_HaltMusic();
    _streamingVoice = -1;
}

bool SdlAudioDevice::Sounding(int voice) const
{
    return voice == _streamingVoice ? Mix_PlayingMusic() != 0 : Mix_Playing(voice) != 0;
}

void SdlAudioDevice::Pause(int voice)
{
    Voice& v = _voices.at(static_cast<std::size_t>(voice));
    if (v.pausedAt < 0)
        v.pausedAt = Now();
    if (voice == _streamingVoice)
        Mix_PauseMusic();
    else
        Mix_Pause(voice);
}

void SdlAudioDevice::Resume(int voice)
{
    Voice& v = _voices.at(static_cast<std::size_t>(voice));
    if (v.pausedAt >= 0) {
        v.startedAt += Now() - v.pausedAt;
        v.pausedAt = -1;
    }
    if (_suspendedAt < 0 && voice == _streamingVoice)
        Mix_ResumeMusic();
    else if (_suspendedAt < 0)
        Mix_Resume(voice);
}

void SdlAudioDevice::Stop(int voice)
{
    StopStream(voice);
    Mix_HaltChannel(voice);
    _voices.at(static_cast<std::size_t>(voice)).pausedAt = -1;
}

// The mixer's own pause also stands for a suspended output: the game's pause is the voice's.
bool SdlAudioDevice::IsPlaying(int voice) const { return Sounding(voice) && _voices.at(static_cast<std::size_t>(voice)).pausedAt < 0; }

double SdlAudioDevice::Position(int voice) const
{
    const Voice& v = _voices.at(static_cast<std::size_t>(voice));
    if (!Sounding(voice))
        return 0;
    const double played = (v.pausedAt >= 0 ? v.pausedAt : Now()) - v.startedAt;
    return v.loop && v.length > 0 ? std::fmod(played, v.length) : played;
}

std::shared_ptr<AudioClip> SdlAudioDevice::LoadClip(const std::filesystem::path& file, const std::string& name)
{
    std::error_code error;
    if (const std::uintmax_t size = std::filesystem::file_size(file, error); !error && size > StreamedAboveBytes)
        if (Mix_Music* track = Mix_LoadMUS(file.string().c_str())) {
            auto data = std::make_shared<AudioClipData>(track);
            if (const double length = Mix_MusicDuration(track); length > 0)
                return std::make_shared<AudioClip>(name, length, std::move(data));
        }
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
