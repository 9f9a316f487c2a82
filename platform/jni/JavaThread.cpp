#include "platform/jni/JavaThread.h"

#include <type_traits>

#include "platform/devices/IHostBridge.h"

namespace platform::jni {
namespace {

// Android's jni.h takes JNIEnv** where OpenJDK's takes void**; the one that compiles is chosen.
template <class Vm>
jint AttachThread(Vm* vm, JNIEnv** env)
{
    if constexpr (std::is_invocable_v<decltype(&Vm::AttachCurrentThread), Vm*, JNIEnv**, void*>)
        return vm->AttachCurrentThread(env, nullptr);
    else
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
}

// Detaches the thread from the VM that it was attached to here when the thread ends.
class Attachment {
public:
    ~Attachment()
    {
        if (_vm)
            _vm->DetachCurrentThread();
    }
    void Remember(JavaVM* vm) { _vm = vm; }

private:
    JavaVM* _vm = nullptr;
};

} // namespace

JNIEnv* JavaThread::EnvironmentIfAny(JavaVM* vm) noexcept
{
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK)
        return env;
    if (state != JNI_EDETACHED || AttachThread(vm, &env) != JNI_OK)
        return nullptr;
    thread_local Attachment attachment;
    attachment.Remember(vm);
    return env;
}

JNIEnv* JavaThread::Environment(JavaVM* vm)
{
    if (!vm)
        throw HostBridgeError("There is no Java VM in this process");
    JNIEnv* env = EnvironmentIfAny(vm);
    if (!env)
        throw HostBridgeError("Cannot attach this thread to the Java VM");
    return env;
}

} // namespace platform::jni
