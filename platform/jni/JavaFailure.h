#pragma once

#include <jni.h>
#include <string>

namespace platform::jni {

// Turns a pending Java exception into a HostBridgeError carrying the exception's text (its
// toString, "java.lang.IllegalStateException: Nobody is signed in"), or `what` when the text
// cannot be had. Clears the exception, so the thread can go on calling into Java.
void ThrowIfJavaFailed(JNIEnv* env, const std::string& what);

} // namespace platform::jni
