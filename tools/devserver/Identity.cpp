/*
 * Turns an HTTP request into either a user id or an error status with a reason. The checks run in
 * a fixed order and the first failure returns: a bad bearer token gives 401, then a bad request
 * time or User-Agent gives 400. The User-Agent step relies on the time parsed just before it, so
 * those two cannot be swapped. The clock is passed in as a number, so one reading serves both the
 * token's claims and the request time.
 */
#include "Identity.h"

#include <charconv>
#include <chrono>
#include <morvane/BuildSettings.h>

#include "Jwt.h"

namespace devserver {
namespace {

constexpr std::int64_t AllowedClockSkewSeconds = 300;

std::optional<std::int64_t> ParseUnixSeconds(const std::string& text)
{
    // Twelve digits at most cannot overflow the 64-bit value, and leave room for the one-second
    // steps taken later. A leading zero is refused, so "0" is too.
    if (text.empty() || text.size() > 12 || text[0] == '0')
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must end at the end of the text, otherwise "1700x" would pass as 1700.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::uint16_t UserAgentCheck(std::string_view text)
{
    std::uint16_t crc = morvane::build::Crc16Initial;
    for (unsigned char byte : text) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ morvane::build::Crc16Polynomial) : static_cast<std::uint16_t>(crc >> 1);
    }
    crc = static_cast<std::uint16_t>(~crc);
    return static_cast<std::uint16_t>((crc & 0xFF) << 8 | crc >> 8);
}

std::int64_t NowUnixSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Identity CheckIdentity(const httplib::Request& request, const std::string& secret, std::int64_t now)
{
    Identity identity;
    const std::string authorization = request.get_header_value("Authorization");
    constexpr std::string_view bearer = "Bearer ";
    if (authorization.rfind(bearer, 0) != 0) {
        identity.status = 401;
        identity.error = "missing bearer token";
        return identity;
    }
    const VerifiedToken token = VerifyToken(std::string_view(authorization).substr(bearer.size()), secret, now);
    if (!token.valid) {
        identity.status = 401;
        identity.error = token.reason;
        return identity;
    }

    const auto requestTime = ParseUnixSeconds(request.get_header_value("X-Request-Time"));
    // Both ends are inclusive: with the server at 10000, times from 9700 to 10300 pass.
    if (!requestTime || *requestTime < now - AllowedClockSkewSeconds || *requestTime > now + AllowedClockSkewSeconds) {
        identity.status = 400;
        identity.error = "X-Request-Time must be Unix seconds within five minutes of the server clock";
        return identity;
    }

    const std::string userAgent = request.get_header_value("User-Agent");
    const auto checkAt = userAgent.rfind('/');
    bool checkMatches = false;
    // The prefix is 8 characters long, so a last slash beyond index 8 means the version has at
    // least one character: "Morvane/1/77" has it at 9, while "Morvane//77" has it at 8 and fails.
    if (userAgent.rfind("Morvane/", 0) == 0 && checkAt != std::string::npos && checkAt > 8) {
        const std::string check = userAgent.substr(checkAt + 1);
        // The check is compared as decimal text, so a leading zero or a sign makes it fail even
        // when the number is equal.
        for (std::int64_t second = *requestTime - 1; second <= *requestTime + 1 && !checkMatches; ++second)
            checkMatches = check == std::to_string(UserAgentCheck(std::to_string(second)));
    }
    if (!checkMatches) {
        identity.status = 400;
        identity.error = "User-Agent must be Morvane/{version}/{check of the request time}";
        return identity;
    }
    identity.userId = token.subject;
    return identity;
}

} // namespace devserver
