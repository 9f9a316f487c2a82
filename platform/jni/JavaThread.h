#pragma once

#include <jni.h>

namespace platform::jni {

// The JNI environment of the calling thread. A thread the VM does not know yet is attached, and
// leaves the VM again when it ends (Android aborts the process when an attached native thread
// ends without leaving). Throws HostBridgeError when the VM cannot serve the thread.
class JavaThread {
public:
    static JNIEnv* Environment(JavaVM* vm);
    // The same without throwing: null when the VM cannot serve the thread (it has ended, or the
    // thread is one of the VM's own that Java code never runs on).
    static JNIEnv* EnvironmentIfAny(JavaVM* vm) noexcept;
};

} // namespace platform::jni
