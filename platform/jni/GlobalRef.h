#pragma once

#include <jni.h>

namespace platform::jni {

// A JNI global reference, deleted when it goes out of scope, from whichever thread that is.
// Once the VM is gone (a process at its exit) there is nothing left to delete, and nothing is.
class GlobalRef {
public:
    GlobalRef() = default;
    // A new global reference to the object (null stays null).
    GlobalRef(JavaVM* vm, JNIEnv* env, jobject object);
    ~GlobalRef();
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;
    GlobalRef(GlobalRef&& other) noexcept;
    GlobalRef& operator=(GlobalRef&& other) noexcept;

    jobject Get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }

private:
    void Reset();

    JavaVM* _vm = nullptr;
    jobject _ref = nullptr;
};

} // namespace platform::jni
