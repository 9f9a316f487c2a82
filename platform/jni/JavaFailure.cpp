/*
 * Carries a Java failure over into C++: takes the pending exception, clears it, reads its text and
 * throws.
 */
#include "platform/jni/JavaFailure.h"

#include "platform/devices/IHostBridge.h"
#include "platform/jni/JavaString.h"
#include "platform/jni/LocalRef.h"

namespace platform::jni {

void ThrowIfJavaFailed(JNIEnv* env, const std::string& what)
{
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    if (!thrown)
        return;
    // Clear before the lookups below, since JNI forbids most calls while an exception is pending;
    // the local reference keeps the object reachable.
    env->ExceptionClear();
    std::string message = what;
    LocalRef<jclass> throwable(env, env->FindClass("java/lang/Throwable"));
    jmethodID toString = throwable ? env->GetMethodID(throwable.Get(), "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown.Get(), toString)));
        // toString can itself throw, and then `what` stays the message.
        if (text && !env->ExceptionCheck())
            message = ToUtf8(env, text.Get());
    }
    // Whatever went wrong while reading the text is not the failure being reported.
    env->ExceptionClear();
    throw HostBridgeError(message);
}

} // namespace platform::jni
