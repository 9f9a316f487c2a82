#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace Source::Scripts::Main::Other {

// A handle to this very component (an object may carry several of one type).
template <class T>
platform::Handle<T> HandleOf(T& component)
{
    return platform::Handle<T>(std::static_pointer_cast<T>(component.shared_from_this()));
}

template <class T>
platform::Handle<T> HandleOf(T* component)
{
    return component ? HandleOf(*component) : platform::Handle<T>();
}

} // namespace Source::Scripts::Main::Other
