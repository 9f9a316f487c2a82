#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

struct RequestLimits {
    std::size_t maxTargetBytes = 8192;
    std::size_t maxHeaderCount = 100;
    std::size_t maxHeaderBytes = 16 * 1024; // the header lines together, after the request line
    // The most of a body held while it arrives; a longer one goes to its handler unfinished,
    // which reads the rest under the same deadline and refuses it.
    std::size_t maxBufferedBodyBytes = 64 * 1024 + 1024;
};

// What the start of a connection's input holds of its next request.
struct Framing {
    enum class State {
        Incomplete, // more bytes are needed
        Ready,      // the head is whole and valid, and the body is there (or as much as is held)
        Refused,    // answer `status` and close the connection
    };
    State state = State::Incomplete;
    int status = 0;     // when refused: 400, 414 or 431
    std::string reason; // when refused
    // The request line's method and path, once they arrived (for the request log).
    std::string method;
    std::string path;
};

// Reads the request at the start of a connection's input as it arrives, as the server must
// before any of it reaches a handler: header lines counted and measured, and every head whose
// framing a proxy in front could read differently refused (two different lengths, a length
// beside chunks, folded lines, a second Authorization, bare line feeds).
class RequestReader {
public:
    explicit RequestReader(const RequestLimits& limits) : _limits(limits) {}

    // `bytes` is the input from the request's first byte, of which the last `newBytes` arrived
    // since the last call.
    Framing Inspect(std::string_view bytes, std::size_t newBytes);
    // For the next request on the connection.
    void Reset();

private:
    struct BodyFraming {
        std::optional<std::uint64_t> length;
        bool transferEncoded = false; // any Transfer-Encoding line
        bool chunked = false;         // its last coding is chunked
        bool expectsContinue = false;
    };

    Framing InspectHead(std::string_view bytes);
    Framing InspectBody(std::string_view bytes, Framing framing) const;

    RequestLimits _limits;
    bool _headDone = false;
    std::size_t _bodyStart = 0;
    BodyFraming _body;
    Framing _last;
};

} // namespace devserver
