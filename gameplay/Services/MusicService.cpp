/*
 * Plays one looping track at a time through a single audio source. The constructor loads the track
 * list and makes the source, and the play methods swap the clip on it. Pause and resume leave the
 * clip alone and act on the playback.
 */
#include "gameplay/Services/MusicService.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Services {

MusicService::MusicService(std::shared_ptr<Infrastructure::AssetsProviding::IAssetsProvider> assetsProvider, platform::Engine& engine)
    : _config(assetsProvider->Load<Configs::MusicConfig>())
{
    if (!_config) {
        platform::Log::Warning("No music configuration: the game plays no music");
        // An empty configuration stands in, so the play methods can use it without a null check.
        _config = std::make_shared<Configs::MusicConfig>();
    }
    platform::SceneObject& object = engine.Scenes().PersistentScene().CreateObject("MusicAudioSource");
    object.AddComponent<platform::AudioSource>().SetLoop(true);
    _source = object.GetComponentHandle<platform::AudioSource>();
}

void MusicService::PlayMenuMusic()
{
    if (!_source)
        return;
    _source->Stop();
    _source->SetClip(_config->MenuClip);
    _source->Play();
}

void MusicService::PlayMusicForStage(const OptionalString& stageId)
{
    if (!_source)
        return;
    // The old track stops before the lookup, so a stage without a clip is silent.
    _source->Stop();
    const Configs::MusicData* entry = _config->Find(stageId);
    if (!entry || !entry->Clip) {
        platform::Log::Warning("No music for stage " + stageId.value_or("(none)"));
        return;
    }
    _source->SetClip(entry->Clip);
    _source->Play();
}

void MusicService::PauseMusic()
{
    if (_source)
        _source->Pause();
}

void MusicService::ResumeMusic()
{
    if (_source)
        _source->Play();
}

} // namespace Source::Scripts::Services
