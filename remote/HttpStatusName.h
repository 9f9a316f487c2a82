#pragma once

#include <string>

namespace Source::Scripts::Remote {

// The symbolic name of an HTTP status ("NotFound"), or the number when it has none.
std::string HttpStatusName(int status);

} // namespace Source::Scripts::Remote
