#pragma once

#include <jni.h>
#include <utility>

namespace platform::jni {

// A JNI local reference released when it goes out of scope: a long-running native thread (the
// game's frame loop never returns to Java) would otherwise fill its local reference table.
template <class T>
class LocalRef {
public:
    LocalRef() = default;
    // Takes over the reference; null is allowed (a Java null, or a failed call).
    LocalRef(JNIEnv* env, T ref) : _env(env), _ref(ref) {}
    ~LocalRef() { Reset(); }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& other) noexcept : _env(other._env), _ref(std::exchange(other._ref, nullptr)) {}
    LocalRef& operator=(LocalRef&& other) noexcept
    {
        if (this != &other) {
            Reset();
            _env = other._env;
            _ref = std::exchange(other._ref, nullptr);
        }
        return *this;
    }

    T Get() const { return _ref; }
    explicit operator bool() const { return _ref != nullptr; }

private:
    void Reset()
    {
        if (_ref)
            _env->DeleteLocalRef(_ref);
        _ref = nullptr;
    }

    JNIEnv* _env = nullptr;
    T _ref = nullptr;
};

} // namespace platform::jni
