// How long the player waits: from the launch of the game to the first frame of the menu, with
// the reference back end on 127.0.0.1, for a player new to the game and for one coming back on
// the same device, and from picking a level in the menu to the first frame of the level. The
// pictures are decoded as the desktop host decodes them. Frames run at 60 a second of real time,
// as the host runs them. Both waits hold a scene switch's 1.5 s floor; the goal is the floor
// plus at most 200 ms, with no frame longer than 50 ms on the way.
//
// Each figure comes with its baseline from the same run: the wait over the 1.5 s floor, and the
// process's peak resident memory while the game ran over what it held before the game started
// (the peak is reset before each run through /proc/self/clear_refs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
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
constexpr double FloorSeconds = 1.5;

// The process's resident memory now, and its peak since the last reset, in MiB.
double StatusMiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) / 1024;
    return 0;
}

void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Wait {
    double seconds = 0;
    double longestFrame = 0;
};

// Real-time frames until the condition holds after a frame.
Wait Until(HeadlessGame& game, platform::FramePacer& pacer, const std::function<bool()>& condition)
{
    Wait wait;
    const auto started = Clock::now();
    while (!condition()) {
        if (Clock::now() - started > std::chrono::duration<double>(Limit))
            throw std::runtime_error("the game did not get there");
        const double delta = pacer.WaitForNextFrame(FramesPerSecond);
        const auto frameStarted = Clock::now();
        game.engine->Frame(delta);
        wait.longestFrame = std::max(wait.longestFrame, std::chrono::duration<double>(Clock::now() - frameStarted).count());
    }
    wait.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return wait;
}

bool Loaded(const HeadlessGame& game, int buildIndex) { return game.engine->Scenes().LoadedScene(buildIndex) != nullptr; }

Morvane::Tests::DevServerProcess& Server()
{
    static Morvane::Tests::DevServerProcess server;
    return server;
}

HeadlessGame::Host HostFor(const std::string& player)
{
    return {.apiUrl = Server().BaseUrl(), .token = Server().TokenFor(player), .caFile = "", .decodePictures = true};
}

void Report(benchmark::State& state, double longestFrame, double peak, double before)
{
    state.counters["longest_frame_ms"] = longestFrame * 1000;
    state.counters["peak_rss_MiB"] = peak;
    state.counters["rss_before_MiB"] = before;
    state.counters["peak_over_before"] = before > 0 ? peak / before : 0;
}

// A launch to the menu's first frame; a returning player has played on this device before.
void LaunchToMenu(benchmark::State& state)
{
    const bool returning = state.range(0) != 0;
    Morvane::Tests::TempFolder data;
    int round = 0;
    const std::string returningPlayer = "bench-returning";
    if (returning) {
        HeadlessGame first(data.Path());
        first.Start(HostFor(returningPlayer));
        platform::FramePacer pacer;
        Until(first, pacer, [&] { return first.ShownScene() == 1; });
        first.Stop();
    }
    double longest = 0;
    double peak = 0;
    double before = 0;
    double seconds = 0;
    for (auto _ : state) {
        Morvane::Tests::TempFolder fresh;
        HeadlessGame game(returning ? data.Path() : fresh.Path());
        platform::FramePacer pacer;
        ResetPeakMemory();
        before = StatusMiB("VmRSS:");
        const auto launched = Clock::now();
        game.Start(HostFor(returning ? returningPlayer : "bench-fresh-" + std::to_string(++round)));
        const Wait wait = Until(game, pacer, [&] { return Loaded(game, 1); });
        const double elapsed = std::chrono::duration<double>(Clock::now() - launched).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        longest = std::max(longest, wait.longestFrame);
        peak = std::max(peak, StatusMiB("VmHWM:"));
        game.Stop();
    }
    Report(state, longest, peak, before);
    state.counters["floor_ratio"] = seconds / static_cast<double>(state.iterations()) / FloorSeconds;
}

void MenuToLevel(benchmark::State& state)
{
    Morvane::Tests::TempFolder data;
    HeadlessGame game(data.Path());
    platform::FramePacer pacer;
    game.Start(HostFor("bench-player"));
    Until(game, pacer, [&] { return game.ShownScene() == 1; });
    double longest = 0;
    double peak = 0;
    double before = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto* play = game.FindComponent<platform::Button>("MainPanel/PlayButton");
        if (!play)
            throw std::runtime_error("the menu has no play button");
        play->Click();
        auto* level = game.FindComponent<platform::Button>("Panels/LevelsPanel/LevelButtons/LevelButton1");
        if (!level)
            throw std::runtime_error("the level list has no first level");
        ResetPeakMemory();
        before = StatusMiB("VmRSS:");
        const auto picked = Clock::now();
        level->Click();
        const Wait wait = Until(game, pacer, [&] { return Loaded(game, 2); });
        const double elapsed = std::chrono::duration<double>(Clock::now() - picked).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        longest = std::max(longest, wait.longestFrame);
        // Back to the menu for the next round, as the level's pause panel takes the player.
        Until(game, pacer, [&] { return game.ShownScene() == 2; });
        peak = std::max(peak, StatusMiB("VmHWM:"));
        auto* pause = game.FindComponent<platform::Button>("LevelScreens/Hud/PauseButton");
        if (!pause)
            throw std::runtime_error("the level has no pause button");
        pause->Click();
        game.FindComponent<platform::Button>("LevelScreens/Panels/PausePanel/MenuButton")->Click();
        Until(game, pacer, [&] { return game.ShownScene() == 1; });
    }
    game.Stop();
    Report(state, longest, peak, before);
    state.counters["floor_ratio"] = seconds / static_cast<double>(state.iterations()) / FloorSeconds;
}

} // namespace

BENCHMARK(LaunchToMenu)->ArgName("returning")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MenuToLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
