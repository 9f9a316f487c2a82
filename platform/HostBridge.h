#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

// A call into the host application that did not work; the message says why.
class HostBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Static methods of a Java class of the host application, taking no arguments.
class IHostBridge {
public:
    virtual ~IHostBridge() = default;
    // The text the method returns (nothing for a Java null). Throws HostBridgeError.
    virtual std::optional<std::string> CallStaticStringMethod(const std::string& className, const std::string& method) = 0;
    // Throws HostBridgeError.
    virtual void CallStaticVoidMethod(const std::string& className, const std::string& method) = 0;
};

// The host bridge of this process (a process has one Java VM, and one host). None is installed
// on a platform without a Java bridge: calls then fail with HostBridgeError.
class HostBridge {
public:
    static void Install(std::shared_ptr<IHostBridge> bridge);
    static IHostBridge& Current();
};

} // namespace platform
