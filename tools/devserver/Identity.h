#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <httplib.h>

namespace devserver {

// The check value a client puts at the end of its User-Agent: the reflected CRC-16 of the text
// with the build's polynomial and initial register, complemented, its two bytes exchanged.
std::uint16_t UserAgentCheck(std::string_view text);

struct Identity {
    int status = 200; // 200 when every check passed, else the status to answer with
    std::string error;
    std::string userId;
};

// The back end's side of the request identity: bearer token, request time within five minutes,
// and the User-Agent's check value over the request time (or the second before or after, as
// the client reads its clock twice).
// The server's clock, as the request times are checked against it.
std::int64_t NowUnixSeconds();

Identity CheckIdentity(const httplib::Request& request, const std::string& secret, std::int64_t nowUnixSeconds);

} // namespace devserver
