#pragma once

#include <string>

#include "core/IService.h"

namespace Source::Scripts::Remote {

// The identity every back-end request carries besides the token.
class IAuthorizationService : public virtual Infrastructure::IService {
public:
    // "Morvane/{version}/{check value of a request time}".
    virtual std::string CreateUserAgentString() = 0;
    // The current UTC time in whole Unix seconds.
    virtual std::string CreateRequestTimeString() = 0;
};

} // namespace Source::Scripts::Remote
