#pragma once

#include <string>
#include <typeinfo>

namespace Source::Scripts {

// The namespace-qualified name of a type with "." between its parts
// ("Source.Scripts.Services.IHealthService").
std::string QualifiedTypeName(const std::type_info& type);

} // namespace Source::Scripts
