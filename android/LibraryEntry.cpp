// The game as a shared library (libmorvane.so), with the two entries of the brand's Android
// application: JNI_OnLoad, run when the application loads the library, and SDL_main, which
// SDL's Android activity calls on its own thread (the one that draws on the application's
// surface) once its window exists, and which returns when the game ends.
#include <SDL.h>
#include <exception>
#include <jni.h>
#include <memory>

#include "android/PhoneHost.h"
#include "android/PhoneOptions.h"
#include "platform/Log.h"
#include "platform/jni/JavaHost.h"
#include "platform/sdl/SdlLogSink.h"
#include "remote/RemoteConstants.h"

namespace {

// The process's Java side as found while the library was loaded: the one piece of state this
// library keeps for the process, for a process has one Java VM, and the host class can only be
// resolved while the application's class loader is at hand (see JavaHost).
std::shared_ptr<const platform::jni::JavaHost>& LoadedJavaHost()
{
    static std::shared_ptr<const platform::jni::JavaHost> host;
    return host;
}

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        return JNI_ERR;
    try {
        LoadedJavaHost() = platform::jni::JavaHost::Resolve(vm, env, Source::Scripts::Remote::RemoteConstants::HostClass);
    } catch (const std::exception&) {
        // Without the host the game still runs on its fallbacks.
        LoadedJavaHost().reset();
    }
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) { LoadedJavaHost().reset(); }

extern "C" JNIEXPORT int SDL_main(int argc, char* argv[])
{
    // Nothing may escape into SDL's Java thread.
    try {
        return morvane::android::RunGame(LoadedJavaHost(), morvane::android::ParsePhoneOptions(argc, argv));
    } catch (const std::exception& error) {
        platform::sdl::SdlLogSink()(platform::LogLevel::Error, std::string("The game cannot run: ") + error.what());
    } catch (...) {
        platform::sdl::SdlLogSink()(platform::LogLevel::Error, "The game cannot run");
    }
    return 1;
}
