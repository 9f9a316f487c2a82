#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace devserver {

std::string Base64UrlEncode(std::string_view bytes);
// Refuses any text that is not the one spelling Base64UrlEncode gives for its bytes.
std::optional<std::string> Base64UrlDecode(std::string_view text);

// A compact JWT signed with HMAC-SHA256 over the secret.
std::string SignToken(const nlohmann::json& claims, const std::string& secret);

struct VerifiedToken {
    bool valid = false;
    std::string subject;
    std::string reason; // why it was refused; never contains the token
};

// Checks the form (each part in canonical base64url), the HS256 signature, the "exp" and
// "nbf" claims when present, and that "sub" is text. Never throws: a token that cannot be
// read is refused with a short reason.
VerifiedToken VerifyToken(std::string_view token, const std::string& secret, std::int64_t nowUnixSeconds);

} // namespace devserver
