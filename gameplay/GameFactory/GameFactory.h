#pragma once

#include <memory>

#include "core/AssetsProviding/IAssetsProvider.h"
#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/GameFactory/IGameFactory.h"
#include "platform/Engine.h"

namespace Source::Scripts::Infrastructure::GameFactory {

class GameFactory final : public IGameFactory {
public:
    // The engine builds the templates in its active scene. The character's template is put in
    // the store at its path unless one is there already.
    GameFactory(std::shared_ptr<AssetsProviding::IAssetsProvider> assetsProvider,
        std::shared_ptr<Scripts::Services::IRuntimeCacheService> runtimeCacheService, platform::Engine& engine);

    Main::Player::Player& CreatePlayer() override;
    Main::Levels::LevelMap& CreateLevel(const std::shared_ptr<Configs::LevelData>& levelData) override;

private:
    std::shared_ptr<AssetsProviding::IAssetsProvider> _assetsProvider;
    std::shared_ptr<Scripts::Services::IRuntimeCacheService> _runtimeCacheService;
    platform::Engine& _engine;
};

} // namespace Source::Scripts::Infrastructure::GameFactory
