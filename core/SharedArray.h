#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Source::Scripts {

// An array that may be absent and is shared by reference: null is "no array", an empty vector
// is "an empty array". Writers replace the vector instead of editing one that others hold.
template <class T>
using SharedArray = std::shared_ptr<std::vector<T>>;

template <class T>
SharedArray<T> MakeArray(std::vector<T> items = {})
{
    return std::make_shared<std::vector<T>>(std::move(items));
}

// Text that may be absent (null), which is not the same as empty.
using OptionalString = std::optional<std::string>;

} // namespace Source::Scripts
