/*
 * Calls static Java methods without parameters by name. Each call gets the thread's environment,
 * then the class, then the method, and checks for a Java exception before going on, so a failure
 * at one step throws and the later steps do not run.
 */
#include "platform/jni/JniHostBridge.h"

#include <jni.h>

#include "platform/jni/JavaFailure.h"
#include "platform/jni/JavaHost.h"
#include "platform/jni/JavaString.h"
#include "platform/jni/JavaThread.h"
#include "platform/jni/LocalRef.h"

namespace platform::jni {
namespace {

// The signature is part of the lookup, so a method with the right name but another return type or
// parameters also counts as not found.
jmethodID StaticMethod(JNIEnv* env, jclass cls, const std::string& name, const char* signature)
{
    jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature);
    ThrowIfJavaFailed(env, "Method " + name + " was not found");
    if (!method)
        throw HostBridgeError("Method " + name + " was not found");
    return method;
}

} // namespace

std::optional<std::string> JniHostBridge::CallStaticStringMethod(const std::string& className, const std::string& method)
{
    JNIEnv* env = JavaThread::Environment(_host->Vm());
    const LocalRef<jclass> cls = _host->FindClass(env, className);
    jmethodID id = StaticMethod(env, cls.Get(), method, "()Ljava/lang/String;");
    LocalRef<jstring> text(env, static_cast<jstring>(env->CallStaticObjectMethod(cls.Get(), id)));
    // Check before looking at the result, so a null below means that Java returned null, which
    // stays distinct from an empty string.
    ThrowIfJavaFailed(env, method + " failed");
    if (!text)
        return std::nullopt;
    return ToUtf8(env, text.Get());
}

void JniHostBridge::CallStaticVoidMethod(const std::string& className, const std::string& method)
{
    JNIEnv* env = JavaThread::Environment(_host->Vm());
    const LocalRef<jclass> cls = _host->FindClass(env, className);
    jmethodID id = StaticMethod(env, cls.Get(), method, "()V");
    env->CallStaticVoidMethod(cls.Get(), id);
    // With no result to look at, a pending exception is the only sign of failure.
    ThrowIfJavaFailed(env, method + " failed");
}

} // namespace platform::jni
