// How long the player waits: from the launch of the game to the first frame of the menu, with
// the reference back end on 127.0.0.1, and from picking a level in the menu to the first frame
// of the level. Frames run at 60 a second of real time, as the host runs them. Both waits hold
// a scene switch's 1.5 s floor; the goal is the floor plus at most 200 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/engine/FramePacer.h"
#include "support/DevServerProcess.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using Morvane::Tests::HeadlessGame;

constexpr int FramesPerSecond = 60;
constexpr double Limit = 30; // seconds of real time before a wait counts as stuck

// Real-time frames until the condition holds after a frame; the seconds that took.
double SecondsUntil(HeadlessGame& game, platform::FramePacer& pacer, const std::function<bool()>& condition)
{
    const auto started = Clock::now();
    while (!condition()) {
        if (Clock::now() - started > std::chrono::duration<double>(Limit))
            throw std::runtime_error("the game did not get there");
        game.engine->Frame(pacer.WaitForNextFrame(FramesPerSecond));
    }
    return std::chrono::duration<double>(Clock::now() - started).count();
}

bool Loaded(const HeadlessGame& game, int buildIndex) { return game.engine->Scenes().LoadedScene(buildIndex) != nullptr; }

Morvane::Tests::DevServerProcess& Server()
{
    static Morvane::Tests::DevServerProcess server;
    return server;
}

void LaunchToMenu(benchmark::State& state)
{
    for (auto _ : state) {
        Morvane::Tests::TempFolder data;
        HeadlessGame game(data.Path());
        platform::FramePacer pacer;
        const auto launched = Clock::now();
        game.Start({.apiUrl = Server().BaseUrl(), .token = Server().TokenFor("bench-player"), .caFile = ""});
        SecondsUntil(game, pacer, [&] { return Loaded(game, 1); });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - launched).count());
        game.Stop();
    }
}

void MenuToLevel(benchmark::State& state)
{
    Morvane::Tests::TempFolder data;
    HeadlessGame game(data.Path());
    platform::FramePacer pacer;
    game.Start({.apiUrl = Server().BaseUrl(), .token = Server().TokenFor("bench-player"), .caFile = ""});
    SecondsUntil(game, pacer, [&] { return game.ShownScene() == 1; });
    for (auto _ : state) {
        auto* play = game.FindComponent<platform::Button>("MainPanel/PlayButton");
        if (!play)
            throw std::runtime_error("the menu has no play button");
        play->Click();
        auto* level = game.FindComponent<platform::Button>("Panels/LevelsPanel/LevelButtons/LevelButton1");
        if (!level)
            throw std::runtime_error("the level list has no first level");
        const auto picked = Clock::now();
        level->Click();
        SecondsUntil(game, pacer, [&] { return Loaded(game, 2); });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - picked).count());
        // Back to the menu for the next round, as the level's pause panel takes the player.
        SecondsUntil(game, pacer, [&] { return game.ShownScene() == 2; });
        auto* pause = game.FindComponent<platform::Button>("LevelScreens/Hud/PauseButton");
        if (!pause)
            throw std::runtime_error("the level has no pause button");
        pause->Click();
        game.FindComponent<platform::Button>("LevelScreens/Panels/PausePanel/MenuButton")->Click();
        SecondsUntil(game, pacer, [&] { return game.ShownScene() == 1; });
    }
    game.Stop();
}

} // namespace

BENCHMARK(LaunchToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MenuToLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
