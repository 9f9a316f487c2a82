/*
 * Plays effects from a pool of audio sources that are reused once idle. Playing takes an idle
 * source or adds one, sets its loop flag and clip and starts it; stopping searches the pool for
 * the clip. The pool keeps handles, which are tested before use, because the sources belong to
 * objects in the scene.
 */
#include "gameplay/Services/SoundService.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/UiSystem.h"

namespace Source::Scripts::Services {

namespace {
constexpr int InitialPoolSize = 5;
}

SoundService::SoundService(std::shared_ptr<Infrastructure::AssetsProviding::IAssetsProvider> assetsProvider, platform::Engine& engine)
    : _engine(engine), _config(assetsProvider->Load<Configs::SoundConfig>())
{
    if (!_config) {
        platform::Log::Warning("No sound configuration: the game plays no sound effects");
        _config = std::make_shared<Configs::SoundConfig>();
    }
    for (int i = 0; i < InitialPoolSize; ++i)
        CreateAudioSource("MusicAudioSource (" + std::to_string(i) + ")");
    // Silenced with the rest when the player has switched the sound off (the engine is muted).
    _clicks = engine.Ui().Clicked().Subscribe([this] { PlaySound(Configs::SoundType::Button, false); });
}

platform::AudioSource& SoundService::CreateAudioSource(std::string name)
{
    platform::SceneObject& object = _engine.Scenes().PersistentScene().CreateObject(std::move(name));
    auto& source = object.AddComponent<platform::AudioSource>();
    _pool.push_back(object.GetComponentHandle<platform::AudioSource>());
    return source;
}

platform::AudioSource& SoundService::GetFreeAudioSource()
{
    for (const auto& source : _pool)
        if (source && !source->IsPlaying())
            return *source;
    // The number is the pool size before the new source joins, so the sixth source gets number 5.
    return CreateAudioSource("MusicAudioSource_extra (" + std::to_string(_pool.size()) + ")");
}

void SoundService::PlaySound(Configs::SoundType soundType, bool setLoop)
{
    platform::AudioSource& source = GetFreeAudioSource();
    // Set on every play, because a reused source keeps the flag of its last effect and a one-shot
    // could otherwise repeat.
    source.SetLoop(setLoop);
    const Configs::SoundData* entry = _config->Find(soundType);
    if (!entry || !entry->Clip) {
        platform::Log::Warning("No clip for sound type " + std::string(Configs::NameOf(soundType)));
        return;
    }
    source.SetClip(entry->Clip);
    source.Play();
}

void SoundService::StopSound(Configs::SoundType soundType)
{
    const Configs::SoundData* entry = _config->Find(soundType);
    if (!entry || !entry->Clip)
        return;
    // Only a source that is still sounding counts: stopping one already stopped would leave a
    // second looping effect (two magnets) playing on after its bonus is over.
    for (const auto& source : _pool) {
        // Matching is by clip, so types that share a clip are not told apart. One call ends one
        // source: with two looping the same clip, a second call passes the stopped one and stops
        // the other.
        if (source && source->Clip() == entry->Clip && (source->IsPlaying() || source->IsPaused())) {
            source->Stop();
            return;
        }
    }
}

} // namespace Source::Scripts::Services
