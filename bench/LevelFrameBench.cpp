// The cost of a level frame and how it grows with the level's length. A synthetic level (per
// 200 m: 100 coins, 20 obstacles, 2 magnets, 2 double-jump pick-ups, the finish) runs on the
// game's real level services and real Box2D, headless, at 1x (200 m) and 10x (2 km): one tap
// starts it, a jump comes every 1.5 s, and each frame is timed. A bare Box2D world built from
// the same map in the same run steps the same character velocities, so the game's frame is
// measured against what Box2D alone needs. Each figure is the median over the repeats.
//
//   level_frame [--frames N] [--repeat N]     the table for the synthetic level
//   level_frame --map Levels/1-1 [...]       a level map of the game's content, game against bare
//   level_frame --segments N [--slowest K]   N stretches of 200 m alone, and the K slowest frames
//   level_frame --scene 1-1 [...]            a content level in the real level scene as the game
//                                            assembles it (every service, sprites, animation, HUD,
//                                            backdrop, coins, sound), against bare Box2D
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/AssetsProviding/AssetsProvider.h"
#include "core/Configs/PlayerData.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "level/BareBox2dLevel.h"
#include "level/BenchMap.h"
#include "level/GameLevel.h"
#include "level/SceneLevel.h"
#include "platform/ResourceStore.h"

namespace {
// Heap allocations of the process, counted so the table can show what a frame allocates.
std::atomic<std::size_t> allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using Clock = std::chrono::steady_clock;
using namespace Morvane::Bench;

std::shared_ptr<platform::ResourceStore> Content() { return std::make_shared<platform::ResourceStore>(MORVANE_CONTENT_DIR); }

struct Figures {
    double p50 = 0;
    double p99 = 0;
    double worst = 0;
    double mean = 0;
};

Figures FiguresOf(std::vector<double> micros) // a copy: it sorts
{
    std::sort(micros.begin(), micros.end());
    auto at = [&](double share) { return micros[static_cast<std::size_t>(share * static_cast<double>(micros.size() - 1))]; };
    double sum = 0;
    for (double value : micros)
        sum += value;
    return {at(0.5), at(0.99), micros.back(), sum / static_cast<double>(micros.size())};
}

double Micros(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

struct Run {
    Figures game;
    Figures bare;
    // What the run did, so a run that went off script is seen.
    float gameDistance = 0;
    float bareDistance = 0;
    int bonuses = 0;
    int attemptsSpent = 0;
    int triggers = 0;
    bool ended = false;
    // Heap allocations in a game frame.
    Figures allocations;
    double allocatingShare = 0; // of the frames
};

// The level is made by the maker, played, and gone before the bare world runs.
template <class MakeLevel>
Run RunLevel(const BenchMap& map, int frames, int slowest, MakeLevel makeLevel)
{
    Run run;
    std::vector<platform::Vector2> velocities;
    velocities.reserve(static_cast<std::size_t>(frames));
    std::vector<double> gameMicros;
    gameMicros.reserve(static_cast<std::size_t>(frames));
    std::vector<double> frameAllocations;
    frameAllocations.reserve(static_cast<std::size_t>(frames));
    {
        auto made = makeLevel();
        auto& level = *made;
        for (int frame = 0; frame < frames; ++frame) {
            level.TapWhenDue(frame);
            // The velocity this frame's physics step moves the character with.
            velocities.push_back(level.CharacterVelocity());
            const std::size_t allocatedBefore = allocations.load(std::memory_order_relaxed);
            const auto started = Clock::now();
            level.Frame();
            gameMicros.push_back(Micros(Clock::now() - started));
            frameAllocations.push_back(static_cast<double>(allocations.load(std::memory_order_relaxed) - allocatedBefore));
        }
        run.gameDistance = level.CharacterPosition().x;
        run.bonuses = level.Tally().BonusesStarted();
        run.attemptsSpent = level.Tally().AttemptsSpent();
        run.triggers = level.Tally().TriggersTouched();
        run.ended = level.Tally().Ended();
    }
    run.game = FiguresOf(gameMicros);
    run.allocations = FiguresOf(frameAllocations);
    run.allocatingShare = static_cast<double>(std::count_if(frameAllocations.begin(), frameAllocations.end(), [](double count) { return count > 0; }))
        / static_cast<double>(frameAllocations.size());

    std::vector<double> bareMicros;
    bareMicros.reserve(static_cast<std::size_t>(frames));
    BareBox2dLevel bare(map);
    for (const platform::Vector2 velocity : velocities) {
        const auto started = Clock::now();
        bare.Step(velocity);
        bareMicros.push_back(Micros(Clock::now() - started));
    }
    run.bareDistance = bare.CharacterPosition().x;
    if (slowest > 0) {
        std::vector<std::pair<double, std::size_t>> ranked;
        for (std::size_t frame = 0; frame < gameMicros.size(); ++frame)
            ranked.emplace_back(gameMicros[frame], frame);
        std::sort(ranked.rbegin(), ranked.rend());
        std::printf("slowest game frames (frame: game / bare Box2D microseconds):");
        for (std::size_t index = 0; index < std::min<std::size_t>(slowest, ranked.size()); ++index)
            std::printf(" %zu: %.1f / %.1f", ranked[index].second, ranked[index].first, bareMicros[ranked[index].second]);
        std::printf("\n");
    }
    run.bare = FiguresOf(bareMicros);
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Pick>
double MedianOf(const std::vector<Run>& runs, Pick pick)
{
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(pick(run));
    return Median(std::move(values));
}

const char* TextAfter(int argc, char** argv, const char* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

int ArgumentAfter(int argc, char** argv, const char* name, int fallback)
{
    const char* text = TextAfter(argc, argv, name);
    return text ? std::max(1, std::atoi(text)) : fallback;
}

void PrintRun(const char* name, const Run& run)
{
    std::printf("%s: game P50 %.2f P99 %.2f worst %.1f; bare Box2D P50 %.2f P99 %.2f; game / bare %.2f / %.2f; "
                "allocations P50 %.0f, in %.1f%% of frames; ran %.1f m, %d bonuses, %d attempts spent%s\n",
        name, run.game.p50, run.game.p99, run.game.worst, run.bare.p50, run.bare.p99, run.game.p50 / run.bare.p50,
        run.game.p99 / run.bare.p99, run.allocations.p50, 100 * run.allocatingShare, run.gameDistance, run.bonuses, run.attemptsSpent,
        run.ended ? ", level ended" : "");
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = ArgumentAfter(argc, argv, "--frames", 3000);
    const int repeats = ArgumentAfter(argc, argv, "--repeat", 5);
    const int slowest = ArgumentAfter(argc, argv, "--slowest", 0);
    if (const char* levelId = TextAfter(argc, argv, "--scene")) {
        // The content level's map, for the bare world beside the scene.
        auto content = Content();
        std::string error;
        const std::string path = std::string("Levels/") + levelId;
        const auto level = Source::Scripts::Main::Levels::LevelMapLoader::Load(*content, path, &error);
        if (!level) {
            std::fprintf(stderr, "The map '%s' cannot be loaded: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        const BenchMap map = MapOfLevel(*level);
        const std::vector<int> taps = SceneLevel::WinningTaps(levelId);
        std::vector<Run> runs;
        for (int repeat = 0; repeat < repeats; ++repeat) {
            runs.push_back(RunLevel(map, frames, slowest, [&] { return std::make_unique<SceneLevel>(levelId, taps); }));
            PrintRun((std::string("scene ") + levelId).c_str(), runs.back());
        }
        std::vector<double> ratios;
        for (const Run& run : runs)
            ratios.push_back(run.game.p50 / run.bare.p50);
        std::sort(ratios.begin(), ratios.end());
        std::printf("game / bare Box2D at P50, min / median / max of %d: %.2f / %.2f / %.2f   goal <= 1.5\n", repeats, ratios.front(),
            ratios[ratios.size() / 2], ratios.back());
        return 0;
    }
    if (const char* path = TextAfter(argc, argv, "--map")) {
        // A map of the game's own: the scripted jumps may not clear its obstacles, so what the
        // run did is told, not checked.
        auto content = Content();
        std::string error;
        const auto level = Source::Scripts::Main::Levels::LevelMapLoader::Load(*content, path, &error);
        if (!level) {
            std::fprintf(stderr, "The map '%s' cannot be loaded: %s\n", path, error.c_str());
            return 1;
        }
        const BenchMap map = MapOfLevel(*level);
        for (int repeat = 0; repeat < repeats; ++repeat)
            PrintRun(path, RunLevel(map, frames, slowest, [&] { return std::make_unique<GameLevel>(map, Content()); }));
        return 0;
    }
    // The map places obstacles where the scripted jumps carry the character over them, at the
    // speed the game's tuning gives it.
    const float moveSpeed = Source::Scripts::Infrastructure::AssetsProviding::AssetsProvider(Content())
                                .Load<Source::Scripts::Configs::PlayerData>()
                                ->MoveSpeed;
    if (const int segments = ArgumentAfter(argc, argv, "--segments", 0); segments > 0) {
        const BenchMap map = SyntheticMap(segments, moveSpeed);
        const std::string name = std::to_string(segments) + " x 200 m";
        for (int repeat = 0; repeat < repeats; ++repeat)
            PrintRun(name.c_str(), RunLevel(map, frames, slowest, [&] { return std::make_unique<GameLevel>(map, Content()); }));
        return 0;
    }
    const BenchMap shortMap = SyntheticMap(1, moveSpeed);
    const BenchMap longMap = SyntheticMap(10, moveSpeed);

    std::vector<Run> shortRuns;
    std::vector<Run> longRuns;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        shortRuns.push_back(RunLevel(shortMap, frames, 0, [&] { return std::make_unique<GameLevel>(shortMap, Content()); }));
        longRuns.push_back(RunLevel(longMap, frames, 0, [&] { return std::make_unique<GameLevel>(longMap, Content()); }));
    }

    auto median = [](const std::vector<Run>& runs, double Figures::*figure, bool game) {
        return MedianOf(runs, [&](const Run& run) { return (game ? run.game : run.bare).*figure; });
    };
    const double gameP50[] = {median(shortRuns, &Figures::p50, true), median(longRuns, &Figures::p50, true)};
    const double gameP99[] = {median(shortRuns, &Figures::p99, true), median(longRuns, &Figures::p99, true)};
    const double gameWorst[] = {median(shortRuns, &Figures::worst, true), median(longRuns, &Figures::worst, true)};
    const double gameMean[] = {median(shortRuns, &Figures::mean, true), median(longRuns, &Figures::mean, true)};
    const double bareP50[] = {median(shortRuns, &Figures::p50, false), median(longRuns, &Figures::p50, false)};
    const double bareP99[] = {median(shortRuns, &Figures::p99, false), median(longRuns, &Figures::p99, false)};
    auto ratio = [](const std::vector<Run>& runs, double Figures::*figure) {
        return MedianOf(runs, [&](const Run& run) { return run.game.*figure / run.bare.*figure; });
    };

#ifndef NDEBUG
    std::printf("(not a Release build: the figures say little about the game's own)\n");
#endif
    std::printf("Level frame: %d frames, median of %d runs (times in microseconds)\n\n", frames, repeats);
    std::printf("%-34s %18s %18s   %s\n", "", "1x (200 m)", "10x (2 km)", "goal");
    std::printf("%-34s %8.2f / %7.2f %8.2f / %7.2f   keep 1x\n", "game frame P50 / P99", gameP50[0], gameP99[0], gameP50[1], gameP99[1]);
    std::printf("%-34s %8.2f / %7.2f %8.2f / %7.2f\n", "bare Box2D step P50 / P99", bareP50[0], bareP99[0], bareP50[1], bareP99[1]);
    std::printf("%-34s %8.2f / %7.2f %8.2f / %7.2f   <= 1.5 at 1x\n", "game / bare Box2D, P50 / P99", ratio(shortRuns, &Figures::p50),
        ratio(shortRuns, &Figures::p99), ratio(longRuns, &Figures::p50), ratio(longRuns, &Figures::p99));
    std::printf("%-34s %18s %8.2f / %7.2f   <= 1.2\n", "10x level / 1x level, P50 / P99", "", gameP50[1] / gameP50[0], gameP99[1] / gameP99[0]);
    std::printf("%-34s %18.1f %18.1f   <= 200 at 10x\n", "worst game frame", gameWorst[0], gameWorst[1]);
    std::printf("%-34s %18.0f %18.0f   >= 50000 at 10x\n", "headless frames per second", 1e6 / gameMean[0], 1e6 / gameMean[1]);
    auto allocating = [](const std::vector<Run>& runs) { return 100 * MedianOf(runs, [](const Run& run) { return run.allocatingShare; }); };
    auto allocationsP50 = [](const std::vector<Run>& runs) { return MedianOf(runs, [](const Run& run) { return run.allocations.p50; }); };
    std::printf("%-34s %8.0f / %6.1f%% %8.0f / %6.1f%%   0 in a steady frame\n", "allocations per frame P50 / frames", allocationsP50(shortRuns),
        allocating(shortRuns), allocationsP50(longRuns), allocating(longRuns));

    // The two levels must have been played alike for the comparison to hold.
    bool onScript = true;
    for (const auto* runs : {&shortRuns, &longRuns}) {
        const Run& run = runs->front();
        std::printf("\n%s: ran %.1f m (bare Box2D %.1f m), %d bonuses, %d trigger contacts, %d attempts spent%s",
            runs == &shortRuns ? "1x" : "10x", run.gameDistance, run.bareDistance, run.bonuses, run.triggers, run.attemptsSpent,
            run.ended ? ", level ended" : "");
        onScript = onScript && run.attemptsSpent == 0 && !run.ended;
    }
    std::printf("\n");
    if (!onScript) {
        std::printf("The run left its script (an obstacle was hit or the level ended): the figures do not compare.\n");
        return 1;
    }
    return 0;
}
