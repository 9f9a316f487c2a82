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
#include <optional>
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
    double longestGap = 0; // from one frame's start to the next's: the frame and the tasks run before the next
};

// Real-time frames until the condition holds after a frame.
Wait Until(HeadlessGame& game, platform::FramePacer& pacer, const std::function<bool()>& condition)
{
    Wait wait;
    const auto started = Clock::now();
    std::optional<Clock::time_point> previous;
    while (!condition()) {
        if (Clock::now() - started > std::chrono::duration<double>(Limit))
            throw std::runtime_error("the game did not get there");
        const double delta = pacer.WaitForNextFrame(FramesPerSecond);
        const auto frameStarted = Clock::now();
        if (previous)
            wait.longestGap = std::max(wait.longestGap, std::chrono::duration<double>(frameStarted - *previous).count());
        previous = frameStarted;
        game.engine->Frame(delta);
        wait.longestFrame = std::max(wait.longestFrame, std::chrono::duration<double>(Clock::now() - frameStarted).count());
    }
    wait.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return wait;
}

// A switch's round into the run's figures: its time since it began, and the longest frame and
// gap between frames so far.
void CountRound(benchmark::State& state, Clock::time_point began, const Wait& wait, Wait& longest, double& seconds)
{
    const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    longest.longestFrame = std::max(longest.longestFrame, wait.longestFrame);
    longest.longestGap = std::max(longest.longestGap, wait.longestGap);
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

void Report(benchmark::State& state, const Wait& longest, double peak, double before)
{
    state.counters["longest_frame_ms"] = longest.longestFrame * 1000;
    state.counters["longest_gap_ms"] = longest.longestGap * 1000;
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
        // The engine comes with the start; the pacer runs its tasks between frames, as the host's.
        platform::FramePacer pacer(first.engine->TasksBetweenFrames());
        Until(first, pacer, [&] { return first.ShownScene() == 1; });
        first.Stop();
    }
    Wait longest;
    double peak = 0;
    double before = 0;
    double seconds = 0;
    for (auto _ : state) {
        Morvane::Tests::TempFolder fresh;
        HeadlessGame game(returning ? data.Path() : fresh.Path());
        ResetPeakMemory();
        before = StatusMiB("VmRSS:");
        const auto launched = Clock::now();
        game.Start(HostFor(returning ? returningPlayer : "bench-fresh-" + std::to_string(++round)));
        platform::FramePacer pacer(game.engine->TasksBetweenFrames());
        CountRound(state, launched, Until(game, pacer, [&] { return Loaded(game, 1); }), longest, seconds);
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
    game.Start(HostFor("bench-player"));
    platform::FramePacer pacer(game.engine->TasksBetweenFrames());
    Until(game, pacer, [&] { return game.ShownScene() == 1; });
    Wait longest;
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
        CountRound(state, picked, Until(game, pacer, [&] { return Loaded(game, 2); }), longest, seconds);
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
