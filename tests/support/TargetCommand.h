#pragma once

#include <string>
#include <vector>

namespace Morvane::Tests {

// A program of the build started by a test: in a cross build (scripts/cross-check) it is the
// target's, which the kernel cannot start by itself, so it runs under the build's emulator.
inline std::vector<std::string> TargetCommand(std::vector<std::string> command)
{
    const std::string emulator = MORVANE_TEST_EMULATOR;
    if (!emulator.empty())
        command.insert(command.begin(), emulator);
    return command;
}

} // namespace Morvane::Tests
