#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <httplib.h>

#include "Options.h"

namespace devserver {

// The back end's HTTP or HTTPS server on its port: one reception thread holds every open
// connection without blocking until a whole request has arrived (head and body within a few
// seconds of its first byte), and only then gives it to a worker, so slow or silent clients
// never hold the workers that players need. Open connections are capped in all and per client
// address; at a cap the longest idle connection (then the longest stalled one) makes room.
// Heads with too many or too large header lines get 431, heads whose framing is ambiguous
// 400, before any handler sees them. Another process on the same port is refused, never
// shared.
class Listener {
public:
    // One line of the request log: the request (its method and path at least), the status
    // answered and the time from the request's first byte to the end of its answer.
    using RequestLogger = std::function<void(const httplib::Request&, int status, std::chrono::microseconds duration)>;

    // Throws std::runtime_error with the reason when the TLS files cannot be used or the port
    // cannot be had (already in use, or the host is no address of this machine).
    explicit Listener(const ServeOptions& options);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    httplib::Server& Routes();
    int Port() const { return _port; }
    // "http://HOST:PORT", or https with TLS.
    std::string Address() const;
    void SetRequestLogger(RequestLogger logger);

    // Serves until Stop is called (from any thread).
    void Run();
    void Stop();

private:
    class Reception;

    std::unique_ptr<Reception> _reception;
    std::string _host;
    bool _tls = false;
    int _port = -1;
};

} // namespace devserver
