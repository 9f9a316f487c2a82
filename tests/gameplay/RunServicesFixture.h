#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/AssetsProviding/AssetsProvider.h"
#include "core/Configs/PlayerData.h"
#include "core/Services/RuntimeCacheService.h"
#include "gameplay/Services/HealthService.h"
#include "gameplay/Services/InputService.h"
#include "gameplay/Services/MusicService.h"
#include "gameplay/Services/SoundService.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/ManualClock.h"

namespace Morvane::Tests {

// The level scene loaded empty on the headless backend and the game's content, with what
// start-up registers for a level's services: the run's cache of a first start, the input and
// the lives (both in the container), music and sound. Level fixtures build their level on it.
class RunServicesFixture : public ::testing::Test {
protected:
    RunServicesFixture();
    // Empties the container: nothing of the test outlives it.
    ~RunServicesFixture() override;

    void Frames(int count) { backend.RunFrames(count); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    std::shared_ptr<platform::headless::ManualClock> clock = std::make_shared<platform::headless::ManualClock>();
    platform::Engine engine;
    platform::headless::HeadlessBackend backend{engine};
    std::shared_ptr<Source::Scripts::Infrastructure::AssetsProviding::AssetsProvider> assets;
    std::shared_ptr<Source::Scripts::Configs::PlayerData> playerData;
    std::shared_ptr<Source::Scripts::Services::RuntimeCacheService> cache;
    std::shared_ptr<Source::Scripts::Services::HealthService> health;
    std::shared_ptr<Source::Scripts::Services::SoundService> sound;
    std::shared_ptr<Source::Scripts::Services::MusicService> music;
    std::shared_ptr<Source::Scripts::Services::InputService> input;
};

} // namespace Morvane::Tests
