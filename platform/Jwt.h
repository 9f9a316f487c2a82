#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct JwtSubject {
    bool readable = false;
    // The "sub" claim; null when the token has none.
    std::optional<std::string> subject;
    // Why the token could not be read. Never contains the token.
    std::string error;
};

// Reads the subject of a JSON Web Token in compact form, without checking its signature,
// lifetime, issuer or audience: decoding only.
JwtSubject ReadJwtSubject(std::string_view token);

} // namespace platform
