#include "platform/jni/GlobalRef.h"

#include <utility>

#include "platform/jni/JavaThread.h"

namespace platform::jni {

GlobalRef::GlobalRef(JavaVM* vm, JNIEnv* env, jobject object) : _vm(vm), _ref(object ? env->NewGlobalRef(object) : nullptr) {}

GlobalRef::~GlobalRef() { Reset(); }

GlobalRef::GlobalRef(GlobalRef&& other) noexcept : _vm(other._vm), _ref(std::exchange(other._ref, nullptr)) {}

GlobalRef& GlobalRef::operator=(GlobalRef&& other) noexcept
{
    if (this != &other) {
        Reset();
        _vm = other._vm;
        _ref = std::exchange(other._ref, nullptr);
    }
    return *this;
}

void GlobalRef::Reset()
{
    if (!_ref)
        return;
    // Without an environment the VM has ended (a process at its exit), and its references with it.
    if (JNIEnv* env = JavaThread::EnvironmentIfAny(_vm))
        env->DeleteGlobalRef(_ref);
    _ref = nullptr;
}

} // namespace platform::jni
