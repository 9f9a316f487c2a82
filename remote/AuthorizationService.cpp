/*
 * Stamps requests with the clock's UTC time in whole Unix seconds, and builds a user-agent text
 * that carries the app version and a checksum of such a stamp.
 */
#include "remote/AuthorizationService.h"

#include <morvane/BuildSettings.h>

#include "remote/RemoteConstants.h"

namespace Source::Scripts::Remote {

std::string AuthorizationService::CreateRequestTimeString() { return std::to_string(_clock->UtcNow().ToUnixSeconds()); }

std::string AuthorizationService::CreateUserAgentString()
{
    const OptionalString version = RemoteConstants::GetAppVersion();
    const std::string requestTime = CreateRequestTimeString();
    return "Morvane/" + version.value_or("") + "/" + std::to_string(Crc16(requestTime));
}

std::uint16_t AuthorizationService::Crc16(std::string_view data)
{
    std::uint16_t crc = morvane::build::Crc16Initial;
    for (const unsigned char byte : data) {
        crc = static_cast<std::uint16_t>(crc ^ byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The low bit is saved before the shift drops it, since it decides whether the
            // polynomial is applied.
            const bool carry = (crc & 1) != 0;
            crc = static_cast<std::uint16_t>(crc >> 1);
            if (carry)
                crc = static_cast<std::uint16_t>(crc ^ morvane::build::Crc16Polynomial);
        }
    }
    crc = static_cast<std::uint16_t>(~crc);
    // Exchanges the two bytes: 0x1234 goes out as 0x3412.
    return static_cast<std::uint16_t>((crc & 0xFF) << 8 | (crc >> 8));
}

} // namespace Source::Scripts::Remote
