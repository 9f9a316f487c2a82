#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/AssetsProviding/IAssetsProvider.h"
#include "core/Configs/SoundConfig.h"
#include "gameplay/Services/ISoundService.h"
#include "platform/AudioSource.h"
#include "platform/Event.h"
#include "platform/Engine.h"
#include "platform/Handle.h"

namespace Source::Scripts::Services {

class SoundService final : public ISoundService {
public:
    // Creates five sources, each on an object of its own that survives scene changes, and plays
    // the button sound at every click of the interface while it lives.
    SoundService(std::shared_ptr<Infrastructure::AssetsProviding::IAssetsProvider> assetsProvider, platform::Engine& engine);

    void PlaySound(Configs::SoundType soundType, bool setLoop) override;
    void StopSound(Configs::SoundType soundType) override;

    // The pool in creation order. It never shrinks.
    const std::vector<platform::Handle<platform::AudioSource>>& Pool() const { return _pool; }

private:
    platform::AudioSource& CreateAudioSource(std::string name);
    platform::AudioSource& GetFreeAudioSource();

    platform::Engine& _engine;
    std::shared_ptr<Configs::SoundConfig> _config;
    std::vector<platform::Handle<platform::AudioSource>> _pool;
    platform::Subscription _clicks;
};

} // namespace Source::Scripts::Services
