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

double SdlAudioDevice::Now() const { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

int SdlAudioDevice::OpenVoice()
{
    // A closed voice's channel is taken again before the mixer grows.
    for (std::size_t i = 0; i < _voices.size(); ++i)
        if (!_voices[i].open) {
            _voices[i] = Voice{true};
            return static_cast<int>(i);
        }
    _voices.push_back(Voice{true});
    Mix_AllocateChannels(static_cast<int>(_voices.size()));
    return static_cast<int>(_voices.size()) - 1;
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
    if (clip.Data())
        Mix_PlayChannel(voice, clip.Data()->chunk, loop ? -1 : 0);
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
    Mix_Resume(voice);
}

void SdlAudioDevice::Stop(int voice)
{
    Mix_HaltChannel(voice);
    _voices.at(static_cast<std::size_t>(voice)).pausedAt = -1;
}

bool SdlAudioDevice::IsPlaying(int voice) const { return Mix_Playing(voice) != 0 && Mix_Paused(voice) == 0; }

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
