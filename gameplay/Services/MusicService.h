/*
 * Declares the music player that keeps one audio source and changes its clip to switch between
 * tracks.
 */
#pragma once

#include <memory>

#include "core/AssetsProviding/IAssetsProvider.h"
#include "core/Configs/MusicConfig.h"
#include "gameplay/Services/IMusicService.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Handle.h"

namespace Source::Scripts::Services {

class MusicService final : public IMusicService {
public:
    // Creates the looping music source on an object named "MusicAudioSource" that survives
    // scene changes.
    MusicService(std::shared_ptr<Infrastructure::AssetsProviding::IAssetsProvider> assetsProvider, platform::Engine& engine);

    void PlayMusicForStage(const OptionalString& stageId) override;
    void PlayMenuMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;

    const platform::Handle<platform::AudioSource>& Source() const { return _source; }

private:
    // Never null after construction; the play methods rely on that.
    std::shared_ptr<Configs::MusicConfig> _config;
    // Tested before each use in the playback methods, which do nothing when it is empty.
    platform::Handle<platform::AudioSource> _source;
};

} // namespace Source::Scripts::Services
