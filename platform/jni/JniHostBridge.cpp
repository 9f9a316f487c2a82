#include "platform/jni/JniHostBridge.h"

#include <jni.h>

namespace platform::jni {
namespace {

JNIEnv* Environment(JavaVM* vm)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        return env;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        throw HostBridgeError("Cannot attach this thread to the Java VM");
    return env;
}

// Turns a pending Java exception into a HostBridgeError carrying its text.
void ThrowIfJavaFailed(JNIEnv* env, const std::string& what)
{
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown)
        return;
    env->ExceptionClear();
    std::string message = what;
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (text && !env->ExceptionCheck()) {
            const char* chars = env->GetStringUTFChars(text, nullptr);
            message = chars;
            env->ReleaseStringUTFChars(text, chars);
        }
        env->ExceptionClear();
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    throw HostBridgeError(message);
}

std::string JniName(std::string className)
{
    for (char& c : className)
        if (c == '.')
            c = '/';
    return className;
}

// A class looked up for one call, released after it.
class ClassRef {
public:
    ClassRef(JNIEnv* env, const std::string& className) : _env(env), _class(env->FindClass(JniName(className).c_str()))
    {
        ThrowIfJavaFailed(env, "Class " + className + " was not found");
        if (!_class)
            throw HostBridgeError("Class " + className + " was not found");
    }
    ~ClassRef() { _env->DeleteLocalRef(_class); }
    ClassRef(const ClassRef&) = delete;
    ClassRef& operator=(const ClassRef&) = delete;

    jmethodID StaticMethod(const std::string& name, const char* signature)
    {
        jmethodID method = _env->GetStaticMethodID(_class, name.c_str(), signature);
        ThrowIfJavaFailed(_env, "Method " + name + " was not found");
        if (!method)
            throw HostBridgeError("Method " + name + " was not found");
        return method;
    }

    jclass Get() const { return _class; }

private:
    JNIEnv* _env;
    jclass _class;
};

} // namespace

std::optional<std::string> JniHostBridge::CallStaticStringMethod(const std::string& className, const std::string& method)
{
    JNIEnv* env = Environment(_vm);
    ClassRef cls(env, className);
    jmethodID id = cls.StaticMethod(method, "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls.Get(), id));
    ThrowIfJavaFailed(env, method + " failed");
    if (!text)
        return std::nullopt;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    return result;
}

void JniHostBridge::CallStaticVoidMethod(const std::string& className, const std::string& method)
{
    JNIEnv* env = Environment(_vm);
    ClassRef cls(env, className);
    jmethodID id = cls.StaticMethod(method, "()V");
    env->CallStaticVoidMethod(cls.Get(), id);
    ThrowIfJavaFailed(env, method + " failed");
}

} // namespace platform::jni
