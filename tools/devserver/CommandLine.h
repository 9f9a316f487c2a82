#pragma once

#include <iosfwd>
#include <string>
#include <variant>

#include "Options.h"

namespace devserver {

struct ServeCommand {
    ServeOptions options;
};

struct TokenCommand {
    TokenOptions options;
};

// What the command line asks for, or the exit code when it ends the program by itself: 0 after
// --help or --version (printed to `out`), 2 for a usage error (the reason and the command's
// usage printed to `err`).
using Command = std::variant<ServeCommand, TokenCommand, int>;

Command ParseCommandLine(int argc, const char* const* argv, const std::string& defaultSeed, std::ostream& out, std::ostream& err);

} // namespace devserver
