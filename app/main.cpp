// The desktop host: stands in for the brand's Android application. It gives the game the
// host's values from its command line, a window (or none), sound, and the frame loop.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "app/HostOptions.h"
#include "app/StopSignals.h"
#include "core/Game.h"
#include "platform/Engine.h"
#include "platform/HostBridge.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/box2d/Box2dPhysicsWorld.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/desktop/ProcessMemory.h"
#include "platform/engine/FramePacer.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/RecordingSystem.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlSystem.h"
#include "remote/RemoteConstants.h"

namespace {

using morvane::host::HostOptions;

// How long the end of the run waits for a progress save: longer than the back-end client's two
// requests of a save at their time-out (30 s each), so a save whose requests hang still writes
// the local file after them.
constexpr std::chrono::seconds SaveTimeLimit{65};

void InstallHostBridge(const HostOptions& options, platform::Engine& engine)
{
    std::map<std::string, std::string> values;
    if (options.apiUrl)
        values["GetApiUrl"] = *options.apiUrl;
    if (options.appVersion)
        values["GetAppVersion"] = *options.appVersion;
    if (options.token)
        values["GetUserToken"] = *options.token;
    // "Back to the host's main screen" is the end of the game on a desktop.
    platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(
        Source::Scripts::Remote::RemoteConstants::HostClass, std::move(values), [&engine] { engine.RequestQuit(); }));
}

// The devices of the chosen backend: a window with sound, or none. The physics is Box2D either
// way; without a sound card the game goes on silent (on the headless one, which keeps time).
// Headless, the system's quit request ends the host.
platform::EngineDevices ChooseDevices(const HostOptions& options, const std::shared_ptr<platform::RecordingSystem>& headlessSystem)
{
    if (options.headless)
        return platform::EngineDevices{.physics = platform::box2d::CreatePhysicsWorld(),
            .audio = std::make_shared<platform::headless::HeadlessAudioDevice>(), .system = headlessSystem};
    platform::EngineDevices devices{.physics = platform::box2d::CreatePhysicsWorld(), .audio = nullptr,
        .system = std::make_shared<platform::sdl::SdlSystem>(options.dataDir)};
    try {
        devices.audio = std::make_shared<platform::sdl::SdlAudioDevice>();
    } catch (const std::exception& error) {
        platform::Log::Warning(std::string(error.what()) + "; the game goes on silent");
        devices.audio = std::make_shared<platform::headless::HeadlessAudioDevice>();
    }
    return devices;
}

int Run(const HostOptions& options)
{
    std::filesystem::create_directories(options.dataDir);
    const auto headlessSystem = std::make_shared<platform::RecordingSystem>(options.dataDir);
    platform::Engine engine(ChooseDevices(options, headlessSystem), std::make_shared<platform::ResourceStore>(options.contentDir));
    engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
    engine.Time().SetTargetFrameRate(options.frameRate);
    InstallHostBridge(options, engine);

    std::unique_ptr<platform::sdl::SdlBackend> window;
    std::unique_ptr<platform::headless::HeadlessBackend> headless;
    if (options.headless)
        headless = std::make_unique<platform::headless::HeadlessBackend>(engine);
    else
        window = std::make_unique<platform::sdl::SdlBackend>(engine,
            platform::sdl::WindowSettings{
                .title = "Morvane",
                .width = options.windowWidth,
                .height = options.windowHeight,
                .targetFrameRate = options.frameRate,
                .fontFile = options.fontFile,
            });

    // Declared after the engine: the game's services go before the engine does.
    Source::Scripts::Infrastructure::Game game(engine, {.ExtraCaFile = options.caFile, .Preferences = nullptr, .DevelopmentRun = options.development});
    // After the window: the host's own handling replaces the one SDL sets up with it.
    morvane::host::CatchStopSignals();
    game.Start();

    // Without a display there is no vertical sync to follow: a headless host keeps 60 frames a
    // second unless the game asks for another rate, or runs unpaced for simulation.
    platform::FramePacer headlessPacer(engine.TasksBetweenFrames());
    auto nextFrameSeconds = [&] {
        if (window)
            return window->WaitForNextFrame();
        if (options.unpaced)
            return 1.0 / 60.0;
        const int rate = engine.Time().TargetFrameRate();
        return headlessPacer.WaitForNextFrame(rate > 0 ? rate : 60);
    };

    long frame = 0;
    while (!engine.QuitRequested() && !headlessSystem->QuitRequested() && !morvane::host::StopSignalled()
        && (!options.frames || frame < *options.frames)) {
        ++frame;
        if (window && !options.screenshot.empty() && options.frames && frame == *options.frames)
            window->RequestScreenshot(options.screenshot);
        engine.Frame(nextFrameSeconds());
    }

    // The window closed, a stop signal, the game's quit or the last frame asked for: the scene is
    // left as a player leaving it would (a level that runs ends and its progress is saved), and a
    // save on its way to the back end or the file is given its frames to finish.
    game.Leave();
    const auto giveUpAt = std::chrono::steady_clock::now() + SaveTimeLimit;
    while (game.IsSaving() && std::chrono::steady_clock::now() < giveUpAt)
        engine.Frame(nextFrameSeconds());
    const bool saveUnfinished = game.IsSaving();
    if (saveUnfinished)
        platform::Log::Error("The progress save did not finish before the game ended");
    platform::HostBridge::Install(nullptr);
    int exitCode = saveUnfinished ? 1 : 0;
    if (const std::string fatal = game.FatalError(); !fatal.empty()) {
        std::cerr << "morvane: " << fatal << '\n';
        exitCode = 1;
    }
    if (window && !options.screenshot.empty() && window->ScreenshotWritten() != true) {
        std::cerr << "morvane: the screenshot '" << options.screenshot << "' was not written\n";
        exitCode = 1;
    }
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    platform::desktop::KeepLargeBlocksMapped();
    try {
        const HostOptions options = morvane::host::ParseHostOptions(argc, argv, MORVANE_CONTENT_DIR, MORVANE_DEFAULT_FONT);
        if (options.help || options.version) {
            std::cout << (options.help ? morvane::host::HostUsage() : std::string(morvane::host::HostVersion()) + "\n");
            return 0;
        }
        return Run(options);
    } catch (const std::invalid_argument& error) {
        std::cerr << "morvane: " << error.what() << '\n' << morvane::host::HostUsage();
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "morvane: " << error.what() << '\n';
        return 1;
    }
}
