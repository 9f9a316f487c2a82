#pragma once

#include <memory>

#include "android/PhoneOptions.h"

namespace platform::jni {
class JavaHost;
}

namespace morvane::android {

// Runs the game on the calling thread (SDL's thread for the application's surface) until the
// game quits or the system ends the application, and returns the exit status. The host bridge
// calls the application's Java class through the Java host; without one (no VM) every host
// call fails and the game takes its fallbacks.
int RunGame(std::shared_ptr<const platform::jni::JavaHost> java, const PhoneOptions& options);

} // namespace morvane::android
