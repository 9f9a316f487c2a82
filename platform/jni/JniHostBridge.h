#pragma once

#include <memory>

#include "platform/HostBridge.h"

namespace platform::jni {

class JavaHost;

// The host bridge over JNI. The class is looked up anew for every call, through the host
// application's class loader (see JavaHost), and a Java exception becomes a HostBridgeError
// with the exception's text. Calls come from the game's main thread, which is attached to the
// VM as needed (on Android it is SDL's Java thread already).
class JniHostBridge final : public IHostBridge {
public:
    explicit JniHostBridge(std::shared_ptr<const JavaHost> host) : _host(std::move(host)) {}

    std::optional<std::string> CallStaticStringMethod(const std::string& className, const std::string& method) override;
    void CallStaticVoidMethod(const std::string& className, const std::string& method) override;

private:
    std::shared_ptr<const JavaHost> _host;
};

} // namespace platform::jni
