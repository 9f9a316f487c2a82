#pragma once

#include <jni.h>
#include <memory>
#include <string>

#include "platform/jni/GlobalRef.h"
#include "platform/jni/LocalRef.h"

namespace platform::jni {

// The Java side this library lives in: the VM, the host application's class loader, and the
// host's bridge class as the loader found it when the library was loaded.
//
// On Android FindClass searches with the loader of the Java method on the calling thread's
// stack; on a thread the game started, or once the frame loop runs far from any Java frame,
// that is the system's loader, which knows none of the application's classes. So the classes
// are resolved once, inside JNI_OnLoad, where FindClass uses the loader that is loading this
// library (the application's), and kept; later lookups go through that same loader.
class JavaHost {
public:
    // Resolves the host class (dotted name). A host class that is not there is no failure here:
    // each call for it looks again and reports why it is missing. The loader is then the
    // loading thread's context loader, or the system's.
    static std::shared_ptr<JavaHost> Resolve(JavaVM* vm, JNIEnv* env, const std::string& hostClass);

    JavaVM* Vm() const { return _vm; }
    bool HostClassFound() const { return static_cast<bool>(_hostClass); }

    // A new local reference to the class (dotted name) for one call. Throws HostBridgeError
    // with the Java exception's text when the class cannot be found.
    LocalRef<jclass> FindClass(JNIEnv* env, const std::string& className) const;

    // Only Resolve makes one.
    struct Key {
    private:
        friend class JavaHost;
        Key() = default;
    };
    explicit JavaHost(Key) {}

private:

    JavaVM* _vm = nullptr;
    std::string _hostClassName;
    GlobalRef _hostClass;
    GlobalRef _loader;
    jmethodID _loadClass = nullptr;
};

} // namespace platform::jni
