#pragma once

#include <functional>
#include <string>

namespace platform {

class SceneObject;

// A stored recipe of objects, kept in the resource store under a path ("Main/Player").
// Instantiating it makes a root object named after the recipe and lets the recipe fill it;
// the new objects come to life only once the recipe is done, so their components see one
// another complete.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

} // namespace platform
