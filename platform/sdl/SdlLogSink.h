#pragma once

#include "platform/Log.h"

namespace platform::sdl {

// The application log through SDL's: the system log on Android (logcat), standard error on a
// desktop.
Log::Sink SdlLogSink();

} // namespace platform::sdl
