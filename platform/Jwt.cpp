/*
 * Splits a token at its dots, decodes the parts from base64url, parses the first two as JSON and
 * takes the subject from the second. Each check returns at once with its own reason, so later
 * steps can rely on the earlier ones. The reasons are fixed texts that quote nothing from the
 * token.
 */
#include "platform/Jwt.h"

#include <cstdint>

#include "platform/Json.h"

namespace platform {
namespace {

std::optional<std::string> Base64UrlDecode(std::string_view text)
{
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=')
            break; // padding is tolerated
        const auto index = alphabet.find(c);
        if (index == std::string_view::npos)
            return std::nullopt;
        // Each character adds six bits at the low end, and a byte leaves once eight are waiting:
        // "TWE" gives 19, 22 and 4, hence "Ma" with two bits left over. Older bits run off the top
        // of the unsigned buffer without effect.
        buffer = buffer << 6 | static_cast<std::uint32_t>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(buffer >> bits & 0xFF);
        }
    }
    // Two or three closing characters leave four or two bits; six mean a lone character, too
    // little for a byte.
    if (bits >= 6)
        return std::nullopt;
    return out;
}

JwtSubject Unreadable(std::string reason) { return JwtSubject{false, std::nullopt, "The user token cannot be read: " + reason}; }

} // namespace

JwtSubject ReadJwtSubject(std::string_view token)
{
    if (token.empty())
        return Unreadable("it is empty");
    const auto first = token.find('.');
    // Without a first dot this stays npos, so the next test refuses both cases.
    const auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
        return Unreadable("it is not three parts joined by '.'");
    const auto header = Base64UrlDecode(token.substr(0, first));
    const auto payload = Base64UrlDecode(token.substr(first + 1, second - first - 1));
    if (!header || !payload || !Base64UrlDecode(token.substr(second + 1)))
        return Unreadable("a part is not base64url");
    const auto headerJson = Json::Parse(*header);
    const auto claims = Json::Parse(*payload);
    if (!headerJson || !headerJson->IsObject())
        return Unreadable("its header is not a JSON object");
    if (!claims || !claims->IsObject())
        return Unreadable("its payload is not a JSON object");
    const Json* subject = claims->Find("sub");
    if (!subject || subject->IsNull())
        return JwtSubject{true, std::nullopt, {}};
    // Some issuers write a numeric user id as a number; it names the same user as its digits.
    if (subject->IsNumber())
        return JwtSubject{true, subject->Dump(), {}};
    if (!subject->IsString())
        return Unreadable("its subject is neither text nor a number");
    return JwtSubject{true, subject->AsString(), {}};
}

} // namespace platform
