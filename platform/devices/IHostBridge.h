#pragma once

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

} // namespace platform
