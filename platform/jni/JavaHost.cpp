/*
 * Finds Java classes for native code in two stages. Resolve runs once and keeps the host class, a
 * class loader and the loader's loadClass method as references that outlast the call. FindClass
 * then serves each lookup from the kept host class or through that loader, and turns failures into
 * HostBridgeError. The helpers clear Java exceptions and return null instead, so Resolve can try
 * the next source of a loader.
 */
#include "platform/jni/JavaHost.h"

#include "platform/devices/IHostBridge.h"
#include "platform/jni/JavaFailure.h"

namespace platform::jni {
namespace {

// JNI's FindClass wants slashes, as in java/lang/String, while loadClass takes the dotted name
// unchanged.
std::string JniName(std::string className)
{
    for (char& c : className)
        if (c == '.')
            c = '/';
    return className;
}

// The object a static method of a system class returns, or null (with the exception cleared).
LocalRef<jobject> CallStatic(JNIEnv* env, const char* className, const char* method, const char* signature)
{
    LocalRef<jclass> cls(env, env->FindClass(className));
    jmethodID id = cls ? env->GetStaticMethodID(cls.Get(), method, signature) : nullptr;
    LocalRef<jobject> result(env, id ? env->CallStaticObjectMethod(cls.Get(), id) : nullptr);
    env->ExceptionClear();
    return result;
}

LocalRef<jobject> ContextLoader(JNIEnv* env)
{
    LocalRef<jobject> thread = CallStatic(env, "java/lang/Thread", "currentThread", "()Ljava/lang/Thread;");
    LocalRef<jclass> threadClass(env, env->FindClass("java/lang/Thread"));
    jmethodID get = thread && threadClass ? env->GetMethodID(threadClass.Get(), "getContextClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    LocalRef<jobject> loader(env, get ? env->CallObjectMethod(thread.Get(), get) : nullptr);
    env->ExceptionClear();
    return loader;
}

LocalRef<jobject> LoaderOf(JNIEnv* env, jclass cls)
{
    LocalRef<jclass> classClass(env, env->FindClass("java/lang/Class"));
    jmethodID get = classClass ? env->GetMethodID(classClass.Get(), "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    // A jclass is itself a java.lang.Class object, so the method is called on it directly. The
    // result is null for classes of the bootstrap loader.
    LocalRef<jobject> loader(env, get ? env->CallObjectMethod(cls, get) : nullptr);
    env->ExceptionClear();
    return loader;
}

} // namespace

std::shared_ptr<JavaHost> JavaHost::Resolve(JavaVM* vm, JNIEnv* env, const std::string& hostClass)
{
    auto host = std::make_shared<JavaHost>(Key{});
    host->_vm = vm;
    host->_hostClassName = hostClass;
    LocalRef<jclass> found(env, env->FindClass(JniName(hostClass).c_str()));
    // A failed lookup leaves an exception pending, which would spoil the JNI calls that follow.
    env->ExceptionClear();
    LocalRef<jobject> loader;
    if (found) {
        host->_hostClass = GlobalRef(vm, env, found.Get());
        loader = LoaderOf(env, found.Get());
    }
    // The loaders are tried in order: the host class's own, the thread's context loader, then the
    // system's.
    if (!loader)
        loader = ContextLoader(env);
    if (!loader)
        loader = CallStatic(env, "java/lang/ClassLoader", "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    if (loader) {
        LocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
        host->_loadClass = loaderClass ? env->GetMethodID(loaderClass.Get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
        env->ExceptionClear();
        // Local references die when the native call returns and belong to one thread, so the
        // loader is kept as a global one.
        host->_loader = GlobalRef(vm, env, loader.Get());
    }
    return host;
}

LocalRef<jclass> JavaHost::FindClass(JNIEnv* env, const std::string& className) const
{
    // The caller gets a new local reference, so the kept global one is unaffected when the
    // caller's is released.
    if (_hostClass && className == _hostClassName)
        return LocalRef<jclass>(env, static_cast<jclass>(env->NewLocalRef(_hostClass.Get())));
    if (!_loader || !_loadClass)
        throw HostBridgeError("Class " + className + " was not found: the application's class loader is unknown");
    LocalRef<jstring> name(env, env->NewStringUTF(className.c_str()));
    // Check after each step, because loadClass must not be called with an exception pending.
    ThrowIfJavaFailed(env, "Class " + className + " was not found");
    LocalRef<jclass> cls(env, static_cast<jclass>(env->CallObjectMethod(_loader.Get(), _loadClass, name.Get())));
    ThrowIfJavaFailed(env, "Class " + className + " was not found");
    if (!cls)
        throw HostBridgeError("Class " + className + " was not found");
    return cls;
}

} // namespace platform::jni
