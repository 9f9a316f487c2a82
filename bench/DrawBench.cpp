// Drawing one frame of a level-sized scene with SDL's software renderer: a few hundred sprites
// in the sorting layers and a dozen widgets with text; and a whole level's sprites of which the
// camera sees a screen's width, to show that what is out of view costs next to nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/headless/HeadlessDevices.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/sdl/SdlBackend.h"

namespace {

void DrawLevelFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::Engine engine(platform::headless::Devices(), std::make_shared<platform::ResourceStore>(MORVANE_CONTENT_DIR));
    engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
    platform::sdl::SdlBackend window(
        engine, {.title = "Morvane bench", .width = 1280, .height = 720, .targetFrameRate = 0, .fontFile = MORVANE_FONT});
    engine.Scenes().Register(2, "MainScene", [](platform::Scene&) {});
    engine.Scenes().LoadScene(2);
    engine.CreateObject("Camera").AddComponent<platform::Camera>();

    auto sprite = [&](const char* path, platform::Vector3 at, platform::SortingLayer layer) {
        platform::SceneObject& object = engine.CreateObject(path);
        object.SetPosition(at);
        auto& renderer = object.AddComponent<platform::SpriteRenderer>();
        renderer.SetSprite(engine.Resources().LoadSprite(path));
        renderer.SetLayer(layer);
    };
    sprite("Sprites/Backgrounds/stage-1/loop-1", {0, 0, 0}, platform::SortingLayer::Background);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const float x = -9.6f + 19.2f * static_cast<float>(i) / static_cast<float>(count);
        sprite(i % 3 ? "Sprites/Level/coin" : "Sprites/Level/ground", {x, -2.0f + static_cast<float>(i % 5) * 0.5f, 0},
            i % 3 ? platform::SortingLayer::PickUps : platform::SortingLayer::Level);
    }
    for (int i = 0; i < 12; ++i) {
        platform::SceneObject& object = engine.CreateObject("Widget");
        const platform::Rect bounds{40.0f + static_cast<float>(i % 4) * 460, 40.0f + static_cast<float>(i / 4) * 140, 420, 120};
        if (i % 2) {
            object.AddComponent<platform::Button>().SetBounds(bounds);
        } else {
            auto& label = object.AddComponent<platform::TextLabel>();
            label.SetBounds(bounds);
            label.SetText("Монеты: " + std::to_string(i * 10));
        }
    }
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * (count + 12));
}

// A level of the given length in metres, with a coin every 2 m and a ground segment every 10 m
// as the maps place them, and the camera following the character over its first screens.
void DrawLongLevelFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::Engine engine(platform::headless::Devices(), std::make_shared<platform::ResourceStore>(MORVANE_CONTENT_DIR));
    engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
    platform::sdl::SdlBackend window(
        engine, {.title = "Morvane bench", .width = 1280, .height = 720, .targetFrameRate = 0, .fontFile = MORVANE_FONT});
    engine.Scenes().Register(2, "MainScene", [](platform::Scene&) {});
    engine.Scenes().LoadScene(2);
    platform::SceneObject& camera = engine.CreateObject("Camera");
    camera.AddComponent<platform::Camera>();

    auto sprite = [&](platform::SceneObject& parent, const char* path, platform::Vector3 at, platform::SortingLayer layer) {
        platform::SceneObject& object = parent.CreateChild(path);
        object.SetLocalPosition(at);
        auto& renderer = object.AddComponent<platform::SpriteRenderer>();
        renderer.SetSprite(engine.Resources().LoadSprite(path));
        renderer.SetLayer(layer);
    };
    // The backdrop moves with the camera, as the scrolling background does.
    sprite(camera, "Sprites/Backgrounds/stage-1/loop-1", {0, 0, 0}, platform::SortingLayer::Background);
    platform::SceneObject& level = engine.CreateObject("Level");
    const auto length = static_cast<int>(state.range(0));
    for (int metre = 0; metre < length; metre += 2) {
        const auto x = static_cast<float>(metre);
        sprite(level, "Sprites/Level/coin", {x, 0.8f, 0}, platform::SortingLayer::PickUps);
        if (metre % 10 == 0)
            sprite(level, "Sprites/Level/ground", {x, -0.5f, 0}, platform::SortingLayer::Level);
    }
    float x = 0;
    for (auto _ : state) {
        x = x >= 150 ? 0 : x + 0.05f; // a runner's pace, over the first 150 m
        camera.SetPosition({x, 0, -10});
        engine.Frame(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(length / 2 + length / 10 + 1));
}

} // namespace

BENCHMARK(DrawLevelFrame)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawLongLevelFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
