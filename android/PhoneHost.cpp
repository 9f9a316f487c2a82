#include "android/PhoneHost.h"

#include <SDL.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Game.h"
#include "platform/Engine.h"
#include "platform/HostBridge.h"
#include "platform/Log.h"
#include "platform/Texture.h"
#include "platform/box2d/Box2dPhysicsWorld.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/jni/JniHostBridge.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlContentFiles.h"
#include "platform/sdl/SdlLogSink.h"
#include "platform/sdl/SdlSystem.h"

namespace morvane::android {
namespace {

// How long the end of the run waits for a progress save. The device's file is written before the
// save waits on the back end, so what is left by then is the back end's answer, which the next
// start sends again: the system gives a closing application only a few seconds.
constexpr std::chrono::seconds SaveTimeLimit{4};

// The application's data folder: on Android SDL gives the application's internal storage
// (whatever the names), on a desktop a folder of the user's data home.
std::filesystem::path DataFolder()
{
    char* path = SDL_GetPrefPath("morvane", "game");
    if (!path)
        throw std::runtime_error(std::string("The application has no data folder: ") + SDL_GetError());
    std::filesystem::path folder(path);
    SDL_free(path);
    std::filesystem::create_directories(folder);
    return folder;
}

std::shared_ptr<platform::IAudioDevice> SoundCard()
{
    try {
        return std::make_shared<platform::sdl::SdlAudioDevice>();
    } catch (const std::exception& error) {
        platform::Log::Warning(std::string(error.what()) + "; the game goes on silent");
        return std::make_shared<platform::headless::HeadlessAudioDevice>();
    }
}

// The process's log and host bridge are the game's while it runs, and handed back after it.
class RunScope {
public:
    explicit RunScope(std::shared_ptr<const platform::jni::JavaHost> java) : _previousSink(platform::Log::SetSink(platform::sdl::SdlLogSink()))
    {
        if (java)
            platform::HostBridge::Install(std::make_shared<platform::jni::JniHostBridge>(std::move(java)));
    }
    ~RunScope()
    {
        platform::HostBridge::Install(nullptr);
        platform::Log::SetSink(std::move(_previousSink));
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    platform::Log::Sink _previousSink;
};

} // namespace

int RunGame(std::shared_ptr<const platform::jni::JavaHost> java, const PhoneOptions& options)
{
    // SDL's activity calls this entry itself, as SDL's own main would have.
    SDL_SetMainReady();
    RunScope scope(std::move(java));

    platform::Engine engine(
        platform::EngineDevices{.physics = platform::box2d::CreatePhysicsWorld(), .audio = SoundCard(),
            .system = std::make_shared<platform::sdl::SdlSystem>(DataFolder())},
        std::make_shared<platform::ResourceStore>(std::make_shared<platform::sdl::SdlContentFiles>(options.contentDir, options.contentIndex)));
    engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
    // The phone's window fills its screen whatever size is asked, and the canvas follows the
    // surface's size (read every frame: a turned phone, a split screen); the rate follows the display.
    platform::sdl::SdlBackend window(engine, platform::sdl::WindowSettings{.title = "Morvane", .fontFile = options.fontFile});

    // Declared after the engine: the game's services go before the engine does.
    Source::Scripts::Infrastructure::Game game(engine);
    game.Start();
    while (!engine.QuitRequested())
        engine.Frame(window.WaitForNextFrame());

    // The system ends the application or the game quit: the scene is left as a player leaving
    // it would (a running level ends and its progress is saved), and the save gets its frames.
    game.Leave();
    const auto giveUpAt = std::chrono::steady_clock::now() + SaveTimeLimit;
    while (game.IsSaving() && std::chrono::steady_clock::now() < giveUpAt)
        engine.Frame(window.WaitForNextFrame());
    if (game.IsSaving()) {
        platform::Log::Error("The progress save did not finish before the game ended");
        return 1;
    }
    return 0;
}

} // namespace morvane::android
