#pragma once

#include <memory>

#include "platform/devices/IHostBridge.h"

namespace platform {

// The host bridge of this process (a process has one Java VM, and one host). None is installed
// on a platform without a Java bridge: calls then fail with HostBridgeError.
class HostBridge {
public:
    static void Install(std::shared_ptr<IHostBridge> bridge);
    static IHostBridge& Current();
};

} // namespace platform
