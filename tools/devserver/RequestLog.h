#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

namespace devserver {

// The server's request log on standard error, one line a request:
//   2026-12-25T18:40:00.123Z GET /api/arcades/v1/trivox/profile 200 1.234ms player-1
// (the user is "-" when the request carried no valid token). Headers, bodies and tokens are
// never written; bytes outside printable ASCII in the path and user are written as %XX, so a
// request cannot forge a line of its own.
class RequestLog {
public:
    explicit RequestLog(int descriptor = 2) : _descriptor(descriptor) {}

    void Write(std::string_view method, std::string_view path, int status, std::chrono::microseconds duration, std::string_view user);

    // The line Write puts out, at the given time.
    static std::string Line(std::chrono::system_clock::time_point when, std::string_view method, std::string_view path, int status,
        std::chrono::microseconds duration, std::string_view user);

private:
    int _descriptor;
    std::mutex _mutex;
};

} // namespace devserver
