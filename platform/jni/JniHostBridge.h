#pragma once

#include "platform/HostBridge.h"

struct JavaVM_;
using JavaVM = JavaVM_;

namespace platform::jni {

// The host bridge over JNI: the class is looked up anew for every call, and a Java exception
// becomes a HostBridgeError with the exception's text. The VM is the process's (on Android the
// application's); calls come from the main thread, which is attached to it as needed.
class JniHostBridge final : public IHostBridge {
public:
    explicit JniHostBridge(JavaVM* vm) : _vm(vm) {}

    std::optional<std::string> CallStaticStringMethod(const std::string& className, const std::string& method) override;
    void CallStaticVoidMethod(const std::string& className, const std::string& method) override;

private:
    JavaVM* _vm;
};

} // namespace platform::jni
