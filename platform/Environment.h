#pragma once

#include <string_view>

namespace platform {

// Conventions of the operating system the game runs on.
class Environment {
public:
    // What ends a line in a text the game builds for the log, the clipboard or the screen: a line
    // feed on every platform the game runs on (Android and desktop Linux).
    static constexpr std::string_view NewLine = "\n";
};

} // namespace platform
