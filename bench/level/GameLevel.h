#pragma once

#include <memory>

#include "core/AssetsProviding/AssetsProvider.h"
#include "core/Configs/PlayerData.h"
#include "level/BenchMap.h"
#include "level/RunTally.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessBackend.h"

namespace Morvane::Bench {

// A level scene built from a map on the game's real level services and the real Box2D world,
// headless, as the level scene assembles them: the character, the camera that follows it, a
// pause button, and the boot object that runs the services every frame.
class GameLevel {
public:
    GameLevel(const BenchMap& map, std::shared_ptr<platform::ResourceStore> content);
    ~GameLevel();
    GameLevel(const GameLevel&) = delete;
    GameLevel& operator=(const GameLevel&) = delete;

    // Before the frame of that number: the tap that starts the run, then a jump every JumpEvery
    // seconds, which the synthetic map's obstacles are placed for.
    void TapWhenDue(int frame)
    {
        if (frame % static_cast<int>(JumpEvery * 60) == 0)
            _backend.Tap({960, 600});
    }
    void Frame() { _engine.Frame(1.0 / 60.0); }

    // The character body's velocity as the next physics step will take it.
    platform::Vector2 CharacterVelocity() const;
    platform::Vector2 CharacterPosition() const;
    const RunTally& Tally() const { return *_tally; }

private:
    std::shared_ptr<Source::Scripts::Infrastructure::AssetsProviding::AssetsProvider> _assets;
    platform::Engine _engine;
    platform::headless::HeadlessBackend _backend{_engine};
    platform::SceneObject* _character = nullptr;
    std::unique_ptr<RunTally> _tally;
};

} // namespace Morvane::Bench
