// The desktop host: stands in for the brand's Android application. It gives the game the
// host's values from its command line, a window (or none), sound, and the frame loop.
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "app/GalleryScene.h"
#include "app/HostOptions.h"
#include "core/AssetsProviding/AssetsProvider.h"
#include "gameplay/Services/SoundService.h"
#include "platform/Engine.h"
#include "platform/HostBridge.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/box2d/Box2dPhysicsWorld.h"
#include "platform/desktop/DesktopHostBridge.h"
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

    auto assets = std::make_shared<Source::Scripts::Infrastructure::AssetsProviding::AssetsProvider>(engine.SharedResources());
    auto sound = std::make_shared<Source::Scripts::Services::SoundService>(assets, engine);
    engine.Scenes().Register(0, "Gallery", [sound](platform::Scene& scene) { morvane::host::BuildGallery(scene, sound); });
    engine.Scenes().LoadScene(0);
    std::cout << "Morvane: the game's scenes are not built yet; showing the gallery of its sprites and widgets."
              << (options.headless ? " (headless)" : "") << std::endl;

    // Without a display there is no vertical sync to follow: a headless host keeps 60 frames a
    // second unless the game asks for another rate, or runs unpaced for simulation.
    platform::FramePacer headlessPacer;
    auto nextFrameSeconds = [&] {
        if (window)
            return window->WaitForNextFrame();
        if (options.unpaced)
            return 1.0 / 60.0;
        const int rate = engine.Time().TargetFrameRate();
        return headlessPacer.WaitForNextFrame(rate > 0 ? rate : 60);
    };

    long frame = 0;
    while (!engine.QuitRequested() && !headlessSystem->QuitRequested() && (!options.frames || frame < *options.frames)) {
        ++frame;
        if (window && !options.screenshot.empty() && options.frames && frame == *options.frames)
            window->RequestScreenshot(options.screenshot);
        engine.Frame(nextFrameSeconds());
    }
    platform::HostBridge::Install(nullptr);
    if (window && !options.screenshot.empty() && window->ScreenshotWritten() != true) {
        std::cerr << "morvane: the screenshot '" << options.screenshot << "' was not written\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const HostOptions options = morvane::host::ParseHostOptions(argc, argv, MORVANE_CONTENT_DIR, MORVANE_DEFAULT_FONT);
        if (options.help) {
            std::cout << morvane::host::HostUsage();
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
