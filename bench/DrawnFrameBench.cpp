// A drawn frame of the real level scene, as the desktop host draws it: the game's own layout and
// services on a content level, the pictures decoded as the host decodes them, in a real X window
// (run it under Xvfb) with SDL's software renderer. In the same run a bare SDL program, on a
// window of its own, draws the same draw list (the sprite copies, fills and texts the game's
// frame drew, with pictures of the same sizes, to the same places) with nothing else, which is
// the floor of what the frame can cost. Then the game runs paced at 60 frames a second, and the
// frames it keeps and the CPU a frame takes are reported.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/drawn_frame [--level 1-1] [--frames N] [--repeat N]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Services.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Levels/StartLevelService.h"
#include "platform/Engine.h"
#include "platform/Texture.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/ManualClock.h"
#include "platform/sdl/SdlBackend.h"
#include "support/LevelRun.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Figures {
    double min = 0;
    double p50 = 0;
    double max = 0;
};

Figures FiguresOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

struct GameRun {
    std::vector<double> frameMillis;
    platform::sdl::DrawCounts drawn;
    double pacedFps = 0;
    double pacedCpuMillis = 0;
    double slowestPacedMillis = 0;
};

// The level as the level scene builds it, drawn unpaced for the frames, then paced at 60.
GameRun RunGame(const std::string& levelId, int frames)
{
    GameRun result;
    Morvane::Tests::TempFolder data;
    platform::Engine engine{platform::headless::Devices(), std::make_shared<platform::ResourceStore>(MORVANE_CONTENT_DIR)};
    engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
    platform::sdl::SdlBackend backend{
        engine, {.title = "Morvane drawn frame", .width = 1920, .height = 1080, .targetFrameRate = 0, .fontFile = MORVANE_FONT}};
    Morvane::Tests::LevelRun run{engine, data.Path(), std::make_shared<platform::headless::ManualClock>()};
    run.Start();
    run.OpenLevel(Morvane::Tests::LevelRun::HandOver(levelId));
    // The scene, and its backdrops decoded off the main thread.
    for (int frame = 0; frame < 600 && !(run.Boot() && run.Boot()->IsReadyToRun()); ++frame)
        engine.Frame(1.0 / 60);
    for (int frame = 0; frame < 30; ++frame) {
        engine.Frame(1.0 / 60);
        SDL_Delay(5);
    }
    std::dynamic_pointer_cast<Source::Scripts::Main::Services::StartLevelService>(
        Source::Scripts::Infrastructure::Services::Container().Single<Source::Scripts::Main::Services::IStartLevelService>())
        ->StartLevel();
    for (int frame = 0; frame < frames; ++frame) {
        const auto started = Clock::now();
        engine.Frame(1.0 / 60);
        result.frameMillis.push_back(Millis(Clock::now() - started));
        if (frame == frames / 2)
            result.drawn = backend.LastFrameDraws();
    }

    // Paced as a level runs: the game asks for 60 frames a second.
    engine.Time().SetTargetFrameRate(60);
    constexpr int PacedFrames = 240;
    backend.WaitForNextFrame();
    const auto pacedStarted = Clock::now();
    const double cpuStarted = CpuSeconds();
    for (int frame = 0; frame < PacedFrames; ++frame) {
        const double delta = backend.WaitForNextFrame();
        const auto started = Clock::now();
        engine.Frame(delta);
        result.slowestPacedMillis = std::max(result.slowestPacedMillis, Millis(Clock::now() - started));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - pacedStarted).count();
    result.pacedFps = PacedFrames / seconds;
    result.pacedCpuMillis = (CpuSeconds() - cpuStarted) * 1000 / PacedFrames;
    return result;
}

// The same draw list with SDL alone, on a window of the same size and the same software
// renderer, pictures of the same sizes made up front.
std::vector<double> RunBare(const platform::sdl::DrawCounts& drawn, int frames)
{
    SDL_Window* window = SDL_CreateWindow("Bare SDL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1920, 1080, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RenderSetLogicalSize(renderer, 1920, 1080);
    std::map<std::pair<int, int>, SDL_Texture*> textures;
    for (const auto& call : drawn.calls) {
        if (call.kind == platform::sdl::DrawCall::Kind::Fill || textures.count({call.sourceWidth, call.sourceHeight}))
            continue;
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, call.sourceWidth, call.sourceHeight);
        // Half the pixels see-through, as pictures and texts mostly are at their edges.
        std::vector<Uint32> pixels(static_cast<std::size_t>(call.sourceWidth) * static_cast<std::size_t>(call.sourceHeight));
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = i % 2 ? 0xff3080c0u : 0x80ffffffu;
        SDL_UpdateTexture(texture, nullptr, pixels.data(), call.sourceWidth * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        textures[{call.sourceWidth, call.sourceHeight}] = texture;
    }
    std::vector<double> millis;
    for (int frame = 0; frame < frames; ++frame) {
        const auto started = Clock::now();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const auto& call : drawn.calls) {
            const SDL_FRect target{call.x, call.y, call.width, call.height};
            if (call.kind == platform::sdl::DrawCall::Kind::Fill) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, 40, 40, 60, 200);
                SDL_RenderFillRectF(renderer, &target);
            } else {
                SDL_RenderCopyF(renderer, textures[{call.sourceWidth, call.sourceHeight}], nullptr, &target);
            }
        }
        SDL_RenderPresent(renderer);
        SDL_PumpEvents();
        millis.push_back(Millis(Clock::now() - started));
    }
    for (auto& [size, texture] : textures)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return millis;
}

const char* TextAfter(int argc, char** argv, const char* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // The bare program's frames go to the window as the game's software renderer sends them.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string level = TextAfter(argc, argv, "--level") ? TextAfter(argc, argv, "--level") : "1-1";
    const int frames = TextAfter(argc, argv, "--frames") ? std::max(10, std::atoi(TextAfter(argc, argv, "--frames"))) : 300;
    const int repeats = TextAfter(argc, argv, "--repeat") ? std::max(1, std::atoi(TextAfter(argc, argv, "--repeat"))) : 3;
#ifndef NDEBUG
    std::printf("(not a Release build: the figures say little about the game's own)\n");
#endif
    std::vector<double> ratios;
    std::vector<double> fps;
    std::vector<double> cpu;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        const GameRun game = RunGame(level, frames);
        const std::vector<double> bare = RunBare(game.drawn, frames);
        const Figures gameFigures = FiguresOf(game.frameMillis);
        const Figures bareFigures = FiguresOf(bare);
        std::printf("level %s, %d frames: game frame min/P50/max %.2f / %.2f / %.2f ms; bare SDL %.2f / %.2f / %.2f ms; game / bare at P50 %.2f; "
                    "draw list %d sprites, %d fills, %d texts; paced at 60: %.1f fps, CPU %.2f ms a frame, slowest %.1f ms\n",
            level.c_str(), frames, gameFigures.min, gameFigures.p50, gameFigures.max, bareFigures.min, bareFigures.p50, bareFigures.max,
            gameFigures.p50 / bareFigures.p50, game.drawn.sprites, game.drawn.fills, game.drawn.texts, game.pacedFps, game.pacedCpuMillis,
            game.slowestPacedMillis);
        ratios.push_back(gameFigures.p50 / bareFigures.p50);
        fps.push_back(game.pacedFps);
        cpu.push_back(game.pacedCpuMillis);
    }
    const Figures ratio = FiguresOf(ratios);
    const Figures rate = FiguresOf(fps);
    const Figures cost = FiguresOf(cpu);
    std::printf("\nover %d runs, min / median / max:\n", repeats);
    std::printf("  game / bare SDL at P50     %.2f / %.2f / %.2f   goal <= 1.1\n", ratio.min, ratio.p50, ratio.max);
    std::printf("  paced frames per second    %.1f / %.1f / %.1f   goal >= 60\n", rate.min, rate.p50, rate.max);
    std::printf("  CPU per paced frame, ms    %.2f / %.2f / %.2f\n", cost.min, cost.p50, cost.max);
    return 0;
}
