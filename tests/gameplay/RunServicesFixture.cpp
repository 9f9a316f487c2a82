/*
 * Builds the shared base of the level tests: an engine with an empty level scene, then the
 * services in order of need, the assets provider before what loads through it and the cache before
 * the lives.
 */
#include "gameplay/RunServicesFixture.h"

#include "core/Services.h"
#include "platform/headless/HeadlessDevices.h"
#include "support/GameContent.h"

namespace Morvane::Tests {

using namespace Source::Scripts;
using Infrastructure::Services;

RunServicesFixture::RunServicesFixture() : engine(platform::headless::Devices(), GameContent())
{
    // The container is shared by the whole process, so whatever an earlier test left must go
    // first.
    Services::Container().Clear();
    engine.SetClock(clock);
    engine.Scenes().Register(2, "MainScene", [](platform::Scene&) {});
    engine.Scenes().LoadScene(2);
    assets = std::make_shared<Infrastructure::AssetsProviding::AssetsProvider>(engine.SharedResources());
    playerData = assets->Load<Configs::PlayerData>();

    cache = std::make_shared<Source::Scripts::Services::RuntimeCacheService>(Progress::PlayerProgressData::New("u1", "", ""),
        Source::Scripts::Services::GameMode::Default);
    input = std::make_shared<Source::Scripts::Services::InputService>(engine.Input());
    // Gets the same clock as the engine, so advancing it moves both together.
    health = std::make_shared<Source::Scripts::Services::HealthService>(cache, clock);
    music = std::make_shared<Source::Scripts::Services::MusicService>(assets, engine);
    sound = std::make_shared<Source::Scripts::Services::SoundService>(assets, engine);
    Services::Container().RegisterSingle<Source::Scripts::Services::IInputService>(input);
    Services::Container().RegisterSingle<Source::Scripts::Services::IHealthService>(health);
}

// The body runs before the members are destroyed, so the container lets go of its services while
// the engine still exists.
RunServicesFixture::~RunServicesFixture() { Services::Container().Clear(); }

} // namespace Morvane::Tests
