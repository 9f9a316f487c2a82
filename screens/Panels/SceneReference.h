#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Panels {

// Screens keep what their layout hands them (widgets, panels, popups, containers) as handles,
// so a button pressed after a piece of the screen is gone finds it gone instead of touching it.
template <class T>
platform::Handle<T> Reference(T& component)
{
    return platform::Handle<T>(std::static_pointer_cast<T>(component.shared_from_this()));
}

inline platform::Handle<platform::SceneObject> Reference(platform::SceneObject& object) { return object.GetHandle(); }

// A part the layout must give; a missing one is a layout mistake, reported when the screen is
// put together rather than as a screen that silently does nothing.
template <class T>
platform::Handle<T> Reference(T* target, std::string_view what)
{
    if (!target)
        throw std::invalid_argument(std::string(what) + " is not set");
    return Reference(*target);
}

} // namespace Source::Scripts::Panels
