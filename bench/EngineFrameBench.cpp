// The cost of one engine frame for a level-sized scene: a few hundred objects with a frame
// step each and a routine each, as coins and their pick-up flights would have.
#include <benchmark/benchmark.h>

#include "platform/headless/HeadlessDevices.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace {

class Spinner : public platform::Component {
protected:
    void OnFrame() override
    {
        auto position = Owner().LocalPosition();
        position.x += 0.01f;
        Owner().SetLocalPosition(position);
    }
};

platform::Routine Bob(platform::SceneObject& object)
{
    for (;;) {
        co_await platform::WaitForSeconds{0.1};
        object.SetLocalScale({1.0f, 1.1f, 1.0f});
    }
}

void EngineFrame(benchmark::State& state)
{
    platform::Engine engine{platform::headless::Devices()};
    engine.Scenes().Register(0, "Level", [](platform::Scene&) {});
    engine.Scenes().LoadScene(0);
    platform::SceneObject& level = engine.CreateObject("Level");
    for (int i = 0; i < state.range(0); ++i) {
        platform::SceneObject& coin = level.CreateChild("Coin");
        coin.AddComponent<Spinner>();
        coin.StartRoutine(Bob(coin));
    }
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(EngineFrame)->Arg(100)->Arg(400)->Arg(1600);
