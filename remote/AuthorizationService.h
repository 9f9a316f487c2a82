#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/devices/IClock.h"
#include "remote/IAuthorizationService.h"

namespace Source::Scripts::Remote {

class AuthorizationService final : public IAuthorizationService {
public:
    explicit AuthorizationService(std::shared_ptr<const platform::IClock> clock) : _clock(std::move(clock)) {}

    std::string CreateUserAgentString() override;
    std::string CreateRequestTimeString() override;

private:
    // The reflected CRC-16 the back end checks (polynomial and initial register are build
    // settings shared with it), complemented, with its two bytes exchanged.
    static std::uint16_t Crc16(std::string_view data);

    std::shared_ptr<const platform::IClock> _clock;
};

} // namespace Source::Scripts::Remote
