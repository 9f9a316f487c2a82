#pragma once

#include <stdexcept>
#include <string>

namespace Source::Scripts::Infrastructure::GameFactory {

// A level that cannot be built: its map is missing or broken, or no stage holds it. The
// message names the level and, for a broken map, the file and the object at fault.
class LevelMapError : public std::runtime_error {
public:
    explicit LevelMapError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Source::Scripts::Infrastructure::GameFactory
